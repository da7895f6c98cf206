#pragma once

#include "ZGFlatButton.h"

// A two-state flat button (the side-panel buttons): clicking switches it on,
// and its "on" icon shows while it is on. Its owner switches the others off.
class ZGOnOffButton : public ZGFlatButton
{
    Q_OBJECT

public:
    explicit ZGOnOffButton(QWidget *parent = nullptr);
    explicit ZGOnOffButton(const QIcon &offIcon, const QIcon &onIcon, QWidget *parent = nullptr);

protected:
    // A button that is on stays on when clicked again: one panel always shows.
    void nextCheckState() override;
};
