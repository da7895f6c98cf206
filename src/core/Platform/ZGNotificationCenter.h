#pragma once

#include <QObject>

class ZGText;

// Names of the notifications, as listeners and logs know them. Each is a signal of
// the process-wide hub below, but the overlay selection: ZGOverlayManager announces
// it with selectionChanged.
inline constexpr char ZGOverlaySelectionChangedNotification[] = "ZGOverlaySelectionChanged";
inline constexpr char ZGTextChangedNotification[] = "ZGTextChangedKey";
inline constexpr char ZGTextDidProcessEditingNotification[] = "ZGTextDidProcessEditing";
inline constexpr char ZGTextUndoContentsKey[] = "ZGTextUndoContentsKey";

// The process-wide notification hub, made on first use on the main thread and
// never destroyed. Posting is emitting; observing is connecting.
class ZGNotificationCenter : public QObject
{
    Q_OBJECT

public:
    static ZGNotificationCenter &defaultCenter();

signals:
    // "ZGTextChangedKey": the user is about to change the text being edited.
    void textChanged(ZGText *text);
    // "ZGTextDidProcessEditing": the text's height was brought up to its contents.
    void textDidProcessEditing(ZGText *text);
    // "ZGTextUndoContentsKey": around a replacement of the whole text.
    void textUndoContentsWillChange(ZGText *text);
    void textUndoContentsDidChange(ZGText *text);

private:
    ZGNotificationCenter() = default;
};
