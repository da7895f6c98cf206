#pragma once

// Working the side panels' controls in widget tests as a user does.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

// The panel's control of that object name; a missing one ends the test program.
template <typename T>
T *ZGControl(const QWidget &panel, const char *name)
{
    T *widget = panel.findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// Replaces the field's text in one edit, as a paste does (typed key by key, the
// field would take every intermediate text, "" and "-" included).
inline void ZGPasteInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// Picks the item with the keyboard on the focused pop-up (from the item above it).
inline void ZGChooseItem(QComboBox *popUp, int item)
{
    popUp->setFocus();
    popUp->setCurrentIndex(item - 1);
    QTest::keyClick(popUp, Qt::Key_Down);
}
