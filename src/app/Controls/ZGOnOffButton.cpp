/*
 * Makes a checkable flat button that shows its on icon while checked and is never unchecked by a
 * click.
 */
#include "ZGOnOffButton.h"

ZGOnOffButton::ZGOnOffButton(QWidget *parent)
    : ZGFlatButton(parent)
{
    setCheckable(true);
}

ZGOnOffButton::ZGOnOffButton(const QIcon &offIcon, const QIcon &onIcon, QWidget *parent)
    : ZGOnOffButton(parent)
{
    setIcon(offIcon);
    setOnIcon(onIcon);
}

void ZGOnOffButton::nextCheckState()
{
    setChecked(true);
}
