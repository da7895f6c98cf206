#pragma once

#include <QObject>

class ZGOverlay;
class ZGText;

// Names of the notifications, as listeners and logs know them. Each is a signal of
// the process-wide hub below.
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
    // "ZGOverlaySelectionChanged": the overlay being edited changed (null: none).
    void overlaySelectionChanged(ZGOverlay *overlay);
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
