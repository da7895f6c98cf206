#pragma once

#include "ZGFlatButton.h"

// A momentary flat button (remove, remove all) that shows its "down" icon while
// it is pressed.
class ZGHUDButton : public ZGFlatButton
{
    Q_OBJECT

public:
    explicit ZGHUDButton(QWidget *parent = nullptr);
    explicit ZGHUDButton(const QIcon &icon, const QIcon &downIcon, QWidget *parent = nullptr);
};
