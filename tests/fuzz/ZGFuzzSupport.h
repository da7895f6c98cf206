#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// What every fuzz target shares.

// Starts an offscreen QGuiApplication once (picture plugins, fonts, strings), with
// Qt's test locations so that nothing touches the user's settings.
void ZGFuzzStartApplication();

// The input as bytes (a copy).
QByteArray ZGFuzzBytes(const uint8_t *data, size_t size);

// Writes the bytes to "input.<extension>" in a scratch folder of this process and
// answers the file's path; empty when it cannot be written.
QString ZGFuzzWriteFile(const QByteArray &bytes, const QString &extension);

// Stops the run with a finding when an answer breaks its contract.
#define ZG_FUZZ_EXPECT(condition)                                                                     \
    do {                                                                                              \
        if (!(condition)) {                                                                           \
            std::fprintf(stderr, "contract broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__);   \
            std::abort();                                                                             \
        }                                                                                             \
    } while (false)
