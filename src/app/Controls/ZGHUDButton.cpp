/*
 * Builds a flat button that shows its down icon in place of its normal icon while pressed.
 */
#include "ZGHUDButton.h"

ZGHUDButton::ZGHUDButton(QWidget *parent)
    : ZGFlatButton(parent)
{
}

ZGHUDButton::ZGHUDButton(const QIcon &icon, const QIcon &downIcon, QWidget *parent)
    : ZGFlatButton(parent)
{
    setIcon(icon);
    setOnIcon(downIcon);
}
