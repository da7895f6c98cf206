#pragma once

// Main for widget tests: each run gets its own home folder (see ZGTestHome).
#include "ZGTestHome.h"

#include <QApplication>
#include <QTest>

#define ZG_TEST_MAIN(TestObject)                                                                         \
    int main(int argc, char **argv)                                                                      \
    {                                                                                                    \
        ZGTestHome home;                                                                                 \
        QApplication app(argc, argv);                                                                    \
        TestObject tc;                                                                                   \
        return QTest::qExec(&tc, argc, argv);                                                            \
    }
