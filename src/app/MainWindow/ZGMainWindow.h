#pragma once

#include "App/ZGCloseQuestion.h"

#include <QMainWindow>

// The application's main window. It asks before closing while the project has
// changes that were not exported.
class ZGMainWindow : public QMainWindow, public ZGCloseQuestion
{
    Q_OBJECT

public:
    explicit ZGMainWindow(QWidget *parent = nullptr);

    bool windowShouldClose() override;

protected:
    void closeEvent(QCloseEvent *event) override;
};
