/*
 * Runs the main window: the constructor builds the generated UI, the loading controller, the frame
 * strip with its four-segment order control, the panels, the sticker picker and the video window,
 * then ties the start view and the order control to the shared project's signals. Commands from
 * actions, buttons, drops and the preview meet in a few paths: photos go to the loading
 * controller, movies through handOverMovie, and frame edits go to ZGDataManager followed by a
 * selection update. The window keeps the current panel tag, optional handler callbacks and two
 * guard flags. Closing a changed project waits on a window-modal question answered in alertDidEnd.
 */
#include "ZGMainWindowController.h"

#include "Analytics/ZGAnalyticsReports.h"
#include "Controls/ZGMediaIcons.h"
#include "Controls/ZGSegmentedControl.h"
#include "Controls/ZGToolTip.h"
#include "MainWindow/ZGDroppedFiles.h"
#include "MainWindow/ZGEffectViewController.h"
#include "MainWindow/ZGOverlaysViewController.h"
#include "MainWindow/ZGTextViewController.h"
#include "MainWindow/ZGFrameStrip.h"
#include "MainWindow/ZGFrameStripModel.h"
#include "MainWindow/ZGTabView.h"
#include "MainWindow/ZGLoadingController.h"
#include "MainWindow/ZGMainWindowLayout.h"
#include "MainWindow/ZGMainWindowTexts.h"
#include "Preview/ZGPreviewControl.h"
#include "Preview/ZGPreview.h"
#include "MainWindow/ZGSettingsViewController.h"
#include "Model/ZGProjectChanged.h"
#include "Overlays/ZGStickerViewController.h"
#include "Platform/ZGBundleInfo.h"
#include "Platform/ZGStrings.h"
#include "ui_MainWindow.h"
#include "Video/ZGVideoWindowController.h"

#include <QCloseEvent>
#include <optional>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

namespace {

// Used both as the index that tells the preview to show no frame and as the strip selection passed
// when no frame is left.
constexpr qint64 kNoFrame = ZGPreviewControl::kNoFrame;

QString movieNameFilter()
{
    // The localized label is followed by the glob list that QFileDialog reads from the parentheses
    // to filter movies by extension.
    return ZGLocalizedString("MovieFilter")
           + QStringLiteral(" (*.mp4 *.m4v *.mov *.avi *.mkv *.webm *.mpg *.mpeg *.wmv *.flv *.3gp *.ogv)");
}

} // namespace

ZGMainWindowController::ZGMainWindowController(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::MainWindow>())
{
    // setupUi must run first, because every later step reaches its widgets through ui.
    ui->setupUi(this);
    setWindowTitle(ZGBundleInfoValue(QStringLiteral("CFBundleName")));
    // Created before initVideoWindow, whose framesChosen connection targets this controller.
    m_loading = new ZGLoadingController(this, this);
    connect(m_loading, &ZGLoadingController::loadingFinished, this, &ZGMainWindowController::loadingFinished);
    initListView();
    // Starts out as the generated preview; setPreviewControl can later put another control behind
    // the commands.
    m_previewControl = ui->preview;
    ui->preview->setDelegate(this);
    m_layout = std::make_unique<ZGMainWindowLayout>(ZGMainWindowLayout::Views{
        ui->contentView, ui->mainArea, ui->overlayView, ui->preview, ui->sideColumn, ui->startView,
        ui->startLoadView});
    // Resizes of these two views re-run layoutContent through eventFilter.
    ui->mainArea->installEventFilter(this);
    ui->contentView->installEventFilter(this);

    // Needs m_scSequence, so it has to follow initListView.
    ZGMainWindowTexts::apply(*ui, *m_scSequence);
    setPlayItemPlaying(false);
    connectActions();
    initSettingsView();
    initPanels();
    initStickerPicker();
    initVideoWindow();
    followProject();

    // The start view enters the window when the project turns out to be empty.
    ui->startView->hide();
    if (ZGDataManager::dataManager().photoCount() > 0)
        ui->btSettings->setChecked(true);
    // Shows the start view only for an empty project; that path calls m_effectVC->resetUI, so
    // initPanels must already have run.
    updateStartView();
    updateSequenceSegment();
    layoutContent();
    validateUserInterfaceItems();
}

ZGMainWindowController::~ZGMainWindowController() = default;

void ZGMainWindowController::followProject()
{
    ZGDataManager &project = ZGDataManager::dataManager();
    // A change in the frames can empty or fill the project and move the selection, so both the
    // start view and the order control are recomputed.
    connect(&project, &ZGDataManager::framesChanged, this, [this] {
        updateStartView();
        updateSequenceSegment();
    });
    // Forwarded signal-to-signal as the window's own frameCountChanged.
    connect(&project, &ZGDataManager::frameCountChanged, this, &ZGMainWindowController::frameCountChanged);
}

void ZGMainWindowController::connectActions()
{
    using Action = void (ZGMainWindowController::*)();
    // Menu and toolbar actions are wired from a table of member-function pointers, each firing on
    // triggered.
    const std::pair<QAction *, Action> items[] = {
        {ui->actionAddPhotos, &ZGMainWindowController::loadPhotoAction},
        {ui->actionAddVideo, &ZGMainWindowController::loadVedioAction},
        {ui->actionAddText, &ZGMainWindowController::addTextAction},
        {ui->tbiSticker, &ZGMainWindowController::addStickerAction},
        {ui->tbiPlay, &ZGMainWindowController::playAction},
        {ui->tbiCreate, &ZGMainWindowController::createGIFAction},
        {ui->actionRemoveFrame, &ZGMainWindowController::removePhotoAction},
        {ui->actionRemoveAll, &ZGMainWindowController::removeAllAction},
    };
    for (const auto &[item, action] : items)
        connect(item, &QAction::triggered, this, action);
    // The strip buttons reuse the same slots, so a button and its menu item do the same thing.
    const std::pair<QAbstractButton *, Action> buttons[] = {
        {ui->btPhoto, &ZGMainWindowController::loadPhotoAction},
        {ui->btVideo, &ZGMainWindowController::loadVedioAction},
        {ui->btRemove, &ZGMainWindowController::removePhotoAction},
        {ui->btRemoveAll, &ZGMainWindowController::removeAllAction},
    };
    for (const auto &[button, action] : buttons)
        connect(button, &QAbstractButton::clicked, this, action);
    connect(ui->tbiOverlays, &QAction::toggled, this, &ZGMainWindowController::viewChanged);
    for (QAbstractButton *button : panelButtons())
        connect(button, &QAbstractButton::clicked, this, [this, button] { tabviewChanged(button); });
    for (QMenu *menu : {ui->menuFile, ui->menuFrames})
        connect(menu, &QMenu::aboutToShow, this, &ZGMainWindowController::validateUserInterfaceItems);
}

void ZGMainWindowController::initListView()
{
    // The strip reads its frames from the shared project and is parented when it is inserted into
    // the layout.
    m_strip = new ZGFrameStrip(ZGDataManager::dataManager());
    m_strip->setObjectName(QStringLiteral("ibvList"));
    ui->stripLayout->insertWidget(0, m_strip);
    connect(m_strip, &ZGFrameStrip::selectionDidChange, this,
            &ZGMainWindowController::imageBrowserSelectionDidChange);
    connect(m_strip, &ZGFrameStrip::removeRequested, this, &ZGMainWindowController::removePhotoAction);
    connect(m_strip, &ZGFrameStrip::filesDropped, this, &ZGMainWindowController::previewDragAndDropWithURLs);

    // Four segments, read by changePhotoSequence as 0 bring to front, 1 forward, 2 backward and 3
    // send to back.
    m_scSequence = new ZGSegmentedControl(4);
    m_scSequence->setObjectName(QStringLiteral("scSequence"));
    // Momentary: a click fires segmentClicked without leaving a segment selected.
    m_scSequence->setTrackingMode(ZGSegmentedControl::Momentary);
    ui->stripButtons->addWidget(m_scSequence);
    connect(m_scSequence, &ZGSegmentedControl::segmentClicked, this, &ZGMainWindowController::changePhotoSequence);
}

void ZGMainWindowController::initSettingsView()
{
    m_settingsVC = new ZGSettingsViewController;
    m_panels[SettingsPanel] = m_settingsVC;
    m_settingsVC->setParent(ui->tvSettings);
    ui->tvSettings->showViewController(m_panels[SettingsPanel], ZGTabView::NoAnimation);
    connect(m_settingsVC, &ZGSettingsViewController::canvasSizeChanged, this,
            &ZGMainWindowController::canvasSizeChanged);
    // The size restored from the preferences is no edit.
    ZGDataManager &project = ZGDataManager::dataManager();
    // The flag is read before setFrameSize and put back after it, so applying the restored size
    // cannot leave the project marked changed.
    const bool changed = project.projectChanged();
    project.setFrameSize(m_settingsVC->canvasSize());
    project.setProjectChanged(changed);
    ui->preview->updateContentLayerFrame();
}

void ZGMainWindowController::initPanels()
{
    // The panels follow the project, the overlay list and the effect by themselves.
    m_effectVC = new ZGEffectViewController;
    // Each slot of m_panels starts null, so setSidePanel only stores and parents the panel here;
    // deleting a null pointer does nothing.
    setSidePanel(EffectPanel, m_effectVC);
    m_textVC = new ZGTextViewController;
    setSidePanel(TextPanel, m_textVC);
    m_overlayVC = new ZGOverlaysViewController;
    setOverlaysPanel(m_overlayVC);
}

void ZGMainWindowController::canvasSizeChanged(const QSizeF &size)
{
    m_previewControl->chooseNewSize(size);
}

QList<QAbstractButton *> ZGMainWindowController::panelButtons() const
{
    // The order matches PanelTag, so indexOf on a button yields its tag: btText at position 2
    // gives TextPanel.
    return {ui->btSettings, ui->btEffect, ui->btText};
}

// Integration points.

void ZGMainWindowController::setPreviewControl(ZGPreviewControl *control)
{
    m_previewControl = control ? control : ui->preview;
}

void ZGMainWindowController::setSidePanel(PanelTag tag, QWidget *panel)
{
    // The new panel is stored and parented before the old one is deleted, and it takes over the
    // tab view only if the old one was the one showing.
    QWidget *old = m_panels[tag];
    m_panels[tag] = panel;
    panel->setParent(ui->tvSettings);
    if (ui->tvSettings->currentVC() == old)
        ui->tvSettings->showViewController(panel, ZGTabView::NoAnimation);
    delete old;
}

void ZGMainWindowController::setOverlaysPanel(QWidget *panel)
{
    m_layout->replaceOverlaysPanel(panel);
}

void ZGMainWindowController::initStickerPicker()
{
    m_stickerVC = new ZGStickerViewController(this);
    m_stickerVC->hide();
    connect(m_stickerVC, &ZGStickerViewController::stickerChosen, this, &ZGMainWindowController::addStickerWithPath);
    connect(m_stickerVC, &ZGStickerViewController::addFromFileRequested, this,
            &ZGMainWindowController::addStickerFromFinder);
    // The default picker is a popover anchored at the given widget; setStickerPickerHandler
    // replaces this lambda.
    m_showStickerPicker = [this](QWidget *anchor) { m_stickerVC->showPopviewAtView(anchor); };
}

void ZGMainWindowController::setSaveGIFHandler(SaveGIFHandler handler)
{
    m_saveGIF = std::move(handler);
}

void ZGMainWindowController::setExportSheetHandler(std::function<void()> showExportSheet)
{
    m_showExportSheet = std::move(showExportSheet);
}

void ZGMainWindowController::initVideoWindow()
{
    m_videoWC = new ZGVideoWindowController(this);
    m_videoWC->setMainWindow(this);
    // Frames chosen in the video window go straight to the loading controller.
    connect(m_videoWC, &ZGVideoWindowController::framesChosen, m_loading,
            &ZGLoadingController::extractFramesFromMovie);
}

void ZGMainWindowController::setVideoHandler(std::function<void(const QString &)> openVideo)
{
    m_openVideo = std::move(openVideo);
}

void ZGMainWindowController::setStickerPickerHandler(std::function<void(QWidget *)> showPicker)
{
    m_showStickerPicker = std::move(showPicker);
}

// Layout.

bool ZGMainWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of the two watched views cause a relayout; every event still passes on to the
    // base filter.
    if (event->type() == QEvent::Resize && (watched == ui->mainArea || watched == ui->contentView))
        layoutContent();
    return QMainWindow::eventFilter(watched, event);
}

void ZGMainWindowController::layoutContent()
{
    // With the start view hidden, the columns are placed without animation; otherwise only the
    // start view is positioned.
    if (!isStartViewShowing()) {
        updateViewVisibleWithAnimate(false);
        return;
    }
    m_layout->placeStartView();
}

void ZGMainWindowController::updateViewVisibleWithAnimate(bool animate)
{
    // placeColumns gets the overlays toggle and an immediate flag, which is the inverse of
    // animate.
    m_layout->placeColumns(ui->tbiOverlays->isChecked(), !animate);
}

bool ZGMainWindowController::isStartViewShowing() const
{
    return !ui->startView->isHidden();
}

void ZGMainWindowController::updateStartView()
{
    // Only the two transitions do work. An empty project with the start view hidden shows it and
    // resets the preview, overlays, effect panel, changed flag and play button. A non-empty
    // project with it shown hides it and returns to the settings panel. Any other state returns
    // early without validation.
    const bool empty = ZGDataManager::dataManager().photoCount() == 0;
    if (empty && !isStartViewShowing()) {
        ui->btSettings->setChecked(false);
        ui->btText->setChecked(false);
        ui->startView->show();
        ui->startView->raise();
        layoutContent();
        stopGIFAnimation();
        m_previewControl->deleteAllOverlays();
        m_effectVC->resetUI();
        // An emptied project counts as unchanged, so closing it asks no question.
        ZGSetProjectChanged(false);
        setPlayItemPlaying(false);
    } else if (!empty && isStartViewShowing()) {
        ui->startView->hide();
        ui->btSettings->setChecked(true);
        ui->btEffect->setChecked(false);
        ui->btText->setChecked(false);
        // m_panelTag is set directly, which bypasses the early return and the sliding animation of
        // switchViewControllerWithTag.
        m_panelTag = SettingsPanel;
        ui->tvSettings->showViewController(m_panels[SettingsPanel], ZGTabView::NoAnimation);
        emit sidePanelChanged(SettingsPanel, ZGTabView::NoAnimation);
        updateViewVisibleWithAnimate(false);
    } else {
        return;
    }
    // Menu and toolbar enablement depend on the start view and the frame count, and both have just
    // changed.
    validateUserInterfaceItems();
}

// Side panels.

void ZGMainWindowController::tabviewChanged(QAbstractButton *button)
{
    // indexOf gives -1 for a button outside the panel list; such a call only unchecks every panel
    // button and re-places the columns.
    const qsizetype tag = panelButtons().indexOf(button);
    // The buttons act as a radio group: only the clicked one stays checked.
    for (QAbstractButton *b : panelButtons())
        b->setChecked(b == button);
    if (tag >= 0)
        switchViewControllerWithTag(PanelTag(tag));
    updateViewVisibleWithAnimate(true);
}

void ZGMainWindowController::switchViewControllerWithTag(PanelTag tag)
{
    const PanelTag current = m_panelTag;
    if (tag == current)
        return;
    // The host out of place (as under the start view) shows the panel without sliding.
    int style = ZGTabView::NoAnimation;
    // The direction follows the tab order: going from TextPanel (2) to SettingsPanel (0) has
    // current > tag and gives FromLeft, and the reverse gives FromRight.
    if (m_layout->isSidePanelInPlace())
        style = current > tag ? ZGTabView::FromLeft : ZGTabView::FromRight;
    m_panelTag = tag;
    ui->tvSettings->showViewController(m_panels[tag], style);
    // Listeners get the same style, so they can animate in step with the tab view.
    emit sidePanelChanged(tag, style);
}

void ZGMainWindowController::previewTextSelectionChanged()
{
    // The switch happens only while the text or settings panel is open, so an open effect panel
    // stays.
    if (!ui->btText->isChecked() && !ui->btSettings->isChecked())
        return;
    QAbstractButton *button = m_previewControl->editingText() ? ui->btText : ui->btSettings;
    button->setChecked(true);
    tabviewChanged(button);
}

void ZGMainWindowController::viewChanged()
{
    updateViewVisibleWithAnimate(true);
}

void ZGMainWindowController::addTextAction()
{
    // The text is created first so that the text panel opens on it.
    m_previewControl->createNewText();
    ui->btText->setChecked(true);
    tabviewChanged(ui->btText);
}

void ZGMainWindowController::addStickerAction()
{
    // With the picker handler cleared, the sticker action does nothing.
    if (m_showStickerPicker)
        m_showStickerPicker(ui->toolBar->widgetForAction(ui->tbiSticker));
}

void ZGMainWindowController::addStickerWithPath(const QString &path)
{
    m_previewControl->addStickerWithPath(path);
}

void ZGMainWindowController::addStickerFromFinder()
{
    // The loading controller's shared dialog is reused here, limited to one existing file.
    QFileDialog &panel = m_loading->openPanel();
    panel.setFileMode(QFileDialog::ExistingFile);
    connect(
        &panel, &QFileDialog::finished, this,
        [this, &panel](int result) {
            if (result == QDialog::Accepted && !panel.selectedFiles().isEmpty())
                addStickerWithPath(panel.selectedFiles().constFirst());
        },
        Qt::SingleShotConnection);
    panel.open();
}

// Photos and movies.

void ZGMainWindowController::loadPhotoAction()
{
    m_loading->loadPhotoAction();
}

void ZGMainWindowController::loadVedioAction()
{
    // A window-modal dialog deleted on close; the captured pointer stays valid until the finished
    // handler has run.
    auto *panel = new QFileDialog(this, ZGLocalizedString("Choose a Photo"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setNameFilter(movieNameFilter());
    connect(panel, &QFileDialog::finished, this, [this, panel](int result) {
        // A cancelled dialog or one with no file returns without touching playback or the project.
        if (result != QDialog::Accepted || panel->selectedFiles().isEmpty())
            return;
        stopGIFAnimation();
        handOverMovie(panel->selectedFiles().constFirst());
    });
    panel->open();
}

void ZGMainWindowController::handOverMovie(const QString &path)
{
    // The path is kept for videoPath whichever handler opens the movie.
    m_videoPath = path;
    stopGIFAnimation();
    // A handler set through setVideoHandler takes the place of the built-in video window.
    if (m_openVideo)
        m_openVideo(path);
    else
        m_videoWC->setVideoWithURL(path);
}

void ZGMainWindowController::previewDragMovieWithURL(const QUrl &url)
{
    handOverMovie(url.toLocalFile());
    ZGTrackAddType(QString::fromLatin1(kGADragAndDropVideo));
}

void ZGMainWindowController::previewDragAndDropWithURLs(const QList<QUrl> &urls)
{
    addItemsFromURLs(urls);
    ZGTrackAddType(QString::fromLatin1(kGADragAndDropPhotos));
}

void ZGMainWindowController::openFiles(const QList<QUrl> &urls)
{
    // ZGSortDroppedFiles splits the list into photos and a movie; here both are acted on, unlike
    // in dropEvent.
    const ZGDroppedFiles files = ZGSortDroppedFiles(urls);
    if (!files.photos.isEmpty())
        addItemsFromURLs(files.photos);
    if (!files.movie.isEmpty())
        handOverMovie(files.movie.toLocalFile());
}

void ZGMainWindowController::dragEnterEvent(QDragEnterEvent *event)
{
    // Any drag carrying URLs is accepted; the sorting waits until the drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ZGMainWindowController::dropEvent(QDropEvent *event)
{
    const ZGDroppedFiles files = ZGSortDroppedFiles(event->mimeData()->urls());
    event->acceptProposedAction();
    // Photos win: a drop holding both photos and a movie loads only the photos.
    if (!files.photos.isEmpty())
        previewDragAndDropWithURLs(files.photos);
    else if (!files.movie.isEmpty())
        previewDragMovieWithURL(files.movie);
}

// Loading.

void ZGMainWindowController::addItemsFromURLs(const QList<QUrl> &urls)
{
    m_loading->addItemsFromURLs(urls);
}

bool ZGMainWindowController::addItem(const ZGImageBrowserItemPtr &item)
{
    return m_loading->addItem(item);
}

void ZGMainWindowController::showProcessingView(bool show, const QString &title, bool canCancel)
{
    m_loading->showProcessingView(show, title, canCancel);
}

void ZGMainWindowController::stopModalWindow(QWidget *window)
{
    m_loading->stopModalWindow(window);
}

void ZGMainWindowController::cancelProcessAction()
{
    m_loading->cancelProcessAction();
}

void ZGMainWindowController::updateUIAfterAddItem()
{
    // Keeps the last index, count minus one, in view as each frame is added.
    m_strip->scrollIndexToVisible(ZGDataManager::dataManager().photoCount() - 1);
}

void ZGMainWindowController::loadingDidFinish()
{
    // With three frames, index 2 is selected, scrolled into view and shown in the preview; an
    // empty project is left as it is.
    const qint64 count = ZGDataManager::dataManager().photoCount();
    if (count > 0) {
        selectFrame(count - 1);
        m_strip->scrollIndexToVisible(count - 1);
        m_previewControl->showFrameAtIndex(count - 1);
    }
}

// The frame strip.

std::set<qint64> ZGMainWindowController::selectionIndexes() const
{
    const std::optional<qint64> selected = m_strip->selectedIndex();
    // The strip gives at most one selected index, so the set holds zero or one element.
    return selected ? std::set<qint64>{*selected} : std::set<qint64>{};
}

void ZGMainWindowController::selectFrame(qint64 index)
{
    m_strip->selectIndex(index);
}

void ZGMainWindowController::imageBrowserSelectionDidChange()
{
    const std::set<qint64> selection = selectionIndexes();
    // Skipped while the strip is following the preview, so the preview is not sent back the frame
    // it already shows.
    if (!m_followingPreview)
        m_previewControl->showFrameAtIndex(selection.empty() ? kNoFrame : *selection.begin());
    updateSequenceSegment();
}

void ZGMainWindowController::previewShowFrameAtIndex(qint64 index)
{
    // Indexes outside the project are ignored.
    if (index < 0 || index >= ZGDataManager::dataManager().photoCount())
        return;
    // The preview is already showing this frame: only the strip follows it.
    m_followingPreview = true;
    // The flag is up only across selectFrame, so a selection change the strip reports during it
    // skips the preview in imageBrowserSelectionDidChange.
    selectFrame(index);
    m_followingPreview = false;
    m_strip->scrollIndexToVisible(index);
}

// Removing and ordering frames.

void ZGMainWindowController::removePhotoAction()
{
    const std::set<qint64> selection = selectionIndexes();
    if (selection.empty())
        return;
    stopGIFAnimation();
    ZGDataManager &project = ZGDataManager::dataManager();
    project.removePhotosWithIndexSet(selection);
    const qint64 count = project.photoCount();
    // The removed position is selected again so the next frame takes its place: removing index 4
    // of 5 leaves count 4, index equals count and steps back to 3, while removing the only frame
    // leaves count 0 and selects kNoFrame.
    qint64 index = *selection.begin();
    if (index == count)
        --index;
    selectFrame(count > 0 ? index : kNoFrame);
    // Called directly so that the preview and the order control follow the new selection.
    imageBrowserSelectionDidChange();
}

void ZGMainWindowController::removeAllAction()
{
    stopGIFAnimation();
    ZGDataManager::dataManager().removeAllPhotos();
    imageBrowserSelectionDidChange();
}

void ZGMainWindowController::changePhotoSequence(int segment)
{
    const std::set<qint64> selection = selectionIndexes();
    if (selection.empty())
        return;
    ZGDataManager &project = ZGDataManager::dataManager();
    // Only the first selected frame moves, and index is where it should end up: moving frame 3
    // forward selects 2, and moving it backward selects 4.
    const qint64 first = *selection.begin();
    const qint64 count = project.photoCount();
    qint64 index = kNoFrame;
    switch (segment) {
    case 0:
        project.bringFrontItemAtIndex(first);
        // Bringing frame 0 to the front keeps index at kNoFrame, so the selection is left alone;
        // sending the last frame back does the same.
        if (first != 0)
            index = 0;
        break;
    case 1:
        project.forwardItemAtIndex(first);
        index = first - 1;
        break;
    case 2:
        project.backwardItemAtIndex(first);
        index = first + 1;
        break;
    case 3:
        project.sendToBackItemAtIndex(first);
        if (first != count - 1)
            index = count - 1;
        break;
    default:
        break;
    }
    // Results outside the project, such as -1 from moving frame 0 forward, select nothing.
    if (index >= 0 && index < count) {
        selectFrame(index);
        m_strip->scrollIndexToVisible(index);
    }
}

void ZGMainWindowController::updateSequenceSegment()
{
    const std::set<qint64> selection = selectionIndexes();
    const qint64 count = ZGDataManager::dataManager().photoCount();
    // earlier governs segments 0 and 1 and later governs 2 and 3: frame 0 of 3 selected gives
    // earlier false and later true.
    const bool earlier = !selection.empty() && *selection.begin() > 0;
    const bool later = !selection.empty() && *selection.begin() < count - 1;
    // Segments 0 and 2 stand for their pairs; when both already match, the control is left
    // untouched.
    if (m_scSequence->isSegmentEnabled(0) == earlier && m_scSequence->isSegmentEnabled(2) == later)
        return;
    for (int i = 0; i < 4; ++i)
        m_scSequence->setSegmentEnabled(i, i < 2 ? earlier : later);
    // -1 clears any selected look on the momentary control.
    m_scSequence->setSelectedSegment(-1);
}

bool ZGMainWindowController::isSegmentEnabled(int segment) const
{
    return m_scSequence->isSegmentEnabled(segment);
}

// Playing and creating.

void ZGMainWindowController::setPlayItemPlaying(bool playing)
{
    // Playing shows the Stop glyph with Pause text, and stopped shows Play with Play text.
    ui->tbiPlay->setIcon(ZGMediaIcon(playing ? ZGMediaGlyph::Stop : ZGMediaGlyph::Play));
    ui->tbiPlay->setText(ZGLocalizedString(playing ? "Pause" : "Play"));
    // The tooltip pairs the localized tip with the action's shortcut.
    ui->tbiPlay->setToolTip(ZGToolTip(ZGLocalizedString(playing ? "PauseTip" : "PlayTip"), ui->tbiPlay->shortcut()));
}

void ZGMainWindowController::playAction()
{
    // The preview's animating state, not the button's label, decides which way the toggle goes.
    if (m_previewControl->isAnimating()) {
        stopGIFAnimation();
    } else {
        m_previewControl->beginAnimation();
        setPlayItemPlaying(true);
    }
}

void ZGMainWindowController::stopGIFAnimation()
{
    m_previewControl->stopAnimation();
    // Resets the play button at once, through the same path the preview's delegate callback takes.
    previewDidStopAnimation();
}

void ZGMainWindowController::previewDidStopAnimation()
{
    setPlayItemPlaying(false);
}

void ZGMainWindowController::createGIFAction()
{
    // Playback stops before the export sheet opens; with no sheet handler only the stop happens.
    stopGIFAnimation();
    if (m_showExportSheet)
        m_showExportSheet();
}

// Closing.

bool ZGMainWindowController::windowShouldClose()
{
    // An unchanged project closes at once; while a question is already open, further close
    // requests are refused without a second one.
    if (!ZGProjectChanged())
        return true;
    if (m_closeQuestionOpen)
        return false;
    // The alert opens without blocking, so this returns false and alertDidEnd closes the window
    // again once it is answered.
    auto *alert = new QMessageBox(QMessageBox::Information, windowTitle(), ZGLocalizedString("SaveMessage"),
                                  QMessageBox::NoButton, this);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->setInformativeText(ZGLocalizedString("SaveTip"));
    QPushButton *save = alert->addButton(ZGLocalizedString("Save") + QStringLiteral("..."), QMessageBox::AcceptRole);
    QPushButton *dontSave = alert->addButton(ZGLocalizedString("Don't Save"), QMessageBox::DestructiveRole);
    QPushButton *cancel = alert->addButton(ZGLocalizedString("Cancel"), QMessageBox::RejectRole);
    alert->setDefaultButton(save);
    alert->setEscapeButton(cancel);
    // Buttons are matched by identity to Save, Discard or Cancel; Escape and any other button
    // count as Cancel.
    connect(alert, &QMessageBox::buttonClicked, this, [this, save, dontSave](QAbstractButton *button) {
        alertDidEnd(button == save ? QMessageBox::Save : button == dontSave ? QMessageBox::Discard
                                                                           : QMessageBox::Cancel);
    });
    // The guard drops when the alert is destroyed, which WA_DeleteOnClose causes after any answer.
    connect(alert, &QObject::destroyed, this, [this] { m_closeQuestionOpen = false; });
    m_closeQuestionOpen = true;
    alert->open();
    return false;
}

void ZGMainWindowController::alertDidEnd(int button)
{
    if (button == QMessageBox::Discard) {
        // The flag is cleared first so that close passes windowShouldClose instead of asking
        // again.
        ZGSetProjectChanged(false);
        close();
    } else if (button == QMessageBox::Save) {
        // The QPointer keeps a window destroyed during saving from being touched; a save reported
        // as failed leaves the window open.
        const auto completion = [window = QPointer<ZGMainWindowController>(this)](bool saved) {
            if (!saved || !window)
                return;
            ZGSetProjectChanged(false);
            window->close();
        };
        // Without a save handler the completion gets false, so Save then acts like Cancel.
        if (m_saveGIF)
            m_saveGIF(completion);
        else
            completion(false);
    }
}

void ZGMainWindowController::closeEvent(QCloseEvent *event)
{
    // A refused close is ignored here and retried later from alertDidEnd.
    if (windowShouldClose())
        event->accept();
    else
        event->ignore();
}

QSize ZGMainWindowController::windowWillResize(const QSize &proposed) const
{
    // Each side is raised to the minimum on its own: with a minimum of 800×560, a proposed 700×900
    // becomes 800×900.
    return proposed.expandedTo(minimumSize());
}

// Validation.

bool ZGMainWindowController::validateMenuItem(const QAction *item) const
{
    // Tags up to kAlwaysEnabledTag are always enabled; higher ones only once the start view is
    // gone, so tag 61 is disabled while the project is empty.
    return item->property("tag").toInt() <= kAlwaysEnabledTag || !isStartViewShowing();
}

bool ZGMainWindowController::validateToolbarItem(const QAction *item)
{
    // The answer depends only on the frame count, not on the item, and the call also sets the
    // create, overlays and sticker actions.
    const bool enabled = ZGDataManager::dataManager().photoCount() >= 1;
    for (QAction *action : {ui->tbiCreate, ui->tbiOverlays, ui->tbiSticker})
        action->setEnabled(enabled);
    return enabled;
}

void ZGMainWindowController::validateUserInterfaceItems()
{
    for (QAction *action : findChildren<QAction *>()) {
        // Only actions that carry a tag property take part in menu validation.
        if (action->property("tag").isValid())
            action->setEnabled(validateMenuItem(action));
    }
    // This loop runs second, so for an action that is both tagged and on the toolbar, the frame
    // count decides.
    for (QAction *action : ui->toolBar->actions())
        action->setEnabled(validateToolbarItem(action));
}

QMenu *ZGMainWindowController::fileMenu() const
{
    return ui->menuFile;
}
