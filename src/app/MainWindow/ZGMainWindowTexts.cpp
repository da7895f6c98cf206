/*
 * Fills in the main window's localized titles, tooltips, icons and the start view's style sheet,
 * from two key tables and a few direct calls. Each table entry pairs a ui object with a string
 * key. The value is set by property name, so actions, menus and buttons share one loop: menus get
 * a title, everything else gets text. Tooltips go through ZGToolTip together with the object's
 * shortcut. The shortcut is the QAction's own when the object is one, and an empty key sequence
 * otherwise, so plain buttons show the text alone.
 */
#include "ZGMainWindowTexts.h"

#include "Controls/ZGMediaIcons.h"
#include "Controls/ZGSegmentedControl.h"
#include "Controls/ZGToolTip.h"
#include "Controls/ZGToolbarIcons.h"
#include "Platform/ZGStrings.h"
#include "ui_MainWindow.h"

#include <QAction>
#include <utility>

void ZGMainWindowTexts::apply(Ui::MainWindow &ui, ZGSegmentedControl &sequence)
{
    const std::pair<QObject *, const char *> texts[] = {
        {ui.menuFile, "MenuFile"},           {ui.menuFrames, "MenuFrames"},
        {ui.actionAddPhotos, "AddPhotos"},   {ui.actionAddVideo, "AddVideo"},
        {ui.actionAddText, "AddText"},       {ui.actionRemoveFrame, "RemoveFrame"},
        {ui.actionRemoveAll, "RemoveAll"},   {ui.tbiSticker, "Sticker"},
        {ui.tbiOverlays, "Overlays"},        {ui.tbiCreate, "Create"},
        {ui.btPhoto, "StartPhoto"},          {ui.btVideo, "StartVideo"},
        {ui.tfStartTip, "StartTip"},         {ui.btSettings, "PanelSettings"},
        {ui.btEffect, "PanelEffects"},       {ui.btText, "PanelText"},
        {ui.btRemove, "RemoveFrame"},        {ui.btRemoveAll, "RemoveAll"},
    };
    // QMenu has no text property, so for menus the title property is used instead.
    for (const auto &[object, key] : texts)
        object->setProperty(object->inherits("QMenu") ? "title" : "text", ZGLocalizedString(key));
    ui.tbiSticker->setIcon(ZGToolbarIcon(QStringLiteral("sticker")));
    ui.tbiOverlays->setIcon(ZGToolbarIcon(QStringLiteral("overlays")));
    ui.tbiCreate->setIcon(ZGToolbarIcon(QStringLiteral("create")));
    const std::pair<QObject *, const char *> tips[] = {
        {ui.actionAddPhotos, "AddPhotosTip"}, {ui.actionAddVideo, "AddVideoTip"},
        {ui.actionAddText, "AddTextTip"},     {ui.tbiSticker, "StickerTip"},
        {ui.tbiOverlays, "OverlaysTip"},      {ui.tbiCreate, "CreateTip"},
        {ui.actionRemoveFrame, "RemoveFrameTip"}, {ui.actionRemoveAll, "RemoveAllTip"},
        {ui.btRemove, "RemoveFrameTip"},      {ui.btRemoveAll, "RemoveAllTip"},
        {ui.btSettings, "PanelSettingsTip"},  {ui.btEffect, "PanelEffectsTip"},
        {ui.btText, "PanelTextTip"},          {ui.btPhoto, "StartPhotoTip"},
        {ui.btVideo, "StartVideoTip"},
    };
    for (const auto &[object, key] : tips) {
        // The same key can serve an action and its matching button, e.g. RemoveFrameTip. Only the
        // action's tip carries a shortcut.
        const auto *action = qobject_cast<QAction *>(object);
        object->setProperty("toolTip", ZGToolTip(ZGLocalizedString(key), action ? action->shortcut() : QKeySequence()));
    }

    const ZGMediaGlyph icons[] = {ZGMediaGlyph::SkipBackward, ZGMediaGlyph::SeekBackward, ZGMediaGlyph::SeekForward,
                                  ZGMediaGlyph::SkipForward};
    // Segments 0 to 3 get the four glyphs in array order, from skip backward to skip forward. The
    // loop count matches the array's length.
    for (int i = 0; i < 4; ++i)
        sequence.setIcon(i, ZGMediaIcon(icons[i]));
    sequence.setToolTip(ZGLocalizedString("MoveFrame"));
    // Object-name selectors limit the style to the start view, its two buttons and the tip label.
    ui.startView->setStyleSheet(QStringLiteral(
        "#startView { background: #2b2b2b; }"
        "#btPhoto, #btVideo { color: rgb(68, 68, 68); background: #e8e8e8; border-radius: 8px;"
        " font-size: 16pt; }"
        "#btPhoto:hover, #btVideo:hover { background: rgb(27, 188, 155); color: white; }"
        "#tfStartTip { color: #9a9a9a; }"));
}
