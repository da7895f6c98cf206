#pragma once

#include "MainWindow/ZGCloseQuestion.h"
#include "MainWindow/ZGLoadingDelegate.h"
#include "Model/ZGDataManager.h"
#include "Preview/ZGPreviewDelegate.h"

#include <QMainWindow>
#include <QUrl>
#include <functional>
#include <memory>
#include <set>

class QAbstractButton;
class QMenu;
class ZGFrameStrip;
class ZGLoadingController;
class ZGMainWindowLayout;
class ZGPreviewControl;
class ZGEffectViewController;
class ZGOverlaysViewController;
class ZGSegmentedControl;
class ZGSettingsViewController;
class ZGStickerViewController;
class ZGTextViewController;
class ZGVideoWindowController;

namespace Ui {
class MainWindow;
}

// The main window: the start view while the project is empty, the preview, the
// frame strip with its order and removal controls, the side panels, the toolbar
// and menus, photo loading under the progress sheet, and the question asked when
// a changed project is closed.
//
// The side panels (settings, effects, text) and the overlays panel follow the
// window's own preview; setPreviewControl can put another control behind the
// window's commands (tests).
class ZGMainWindowController : public QMainWindow,
                               public ZGCloseQuestion,
                               public ZGLoadingDelegate,
                               public ZGPreviewDelegate
{
    Q_OBJECT

public:
    // The side panels, in the order of their buttons.
    enum PanelTag { SettingsPanel = 0, EffectPanel = 1, TextPanel = 2 };
    Q_ENUM(PanelTag)
    // Menu items with a larger tag need frames.
    static constexpr int kAlwaysEnabledTag = 60;

    // Asks the export sheet to save the GIF; the completion receives true when saved.
    using SaveGIFHandler = std::function<void(const std::function<void(bool saved)> &completion)>;

    explicit ZGMainWindowController(QWidget *parent = nullptr);
    ~ZGMainWindowController() override;

    // Integration points: each replaces a placeholder of the layout (the window
    // takes ownership of the widgets).
    // What drives the preview; null goes back to the window's own preview.
    void setPreviewControl(ZGPreviewControl *control);
    void setSidePanel(PanelTag tag, QWidget *panel);
    void setOverlaysPanel(QWidget *panel);
    void setSaveGIFHandler(SaveGIFHandler handler);
    void setExportSheetHandler(std::function<void()> showExportSheet);
    // Replaces opening movies in the video window (null goes back to it).
    void setVideoHandler(std::function<void(const QString &moviePath)> openVideo);
    void setStickerPickerHandler(std::function<void(QWidget *anchor)> showPicker);

    ZGFrameStrip *frameStrip() const { return m_strip; }
    // The File menu, for the application's own items (Quit).
    QMenu *fileMenu() const;
    ZGPreviewControl *previewControl() const { return m_previewControl; }
    ZGLoadingController &loadingController() const { return *m_loading; }
    ZGSettingsViewController *settingsVC() const { return m_settingsVC; }
    ZGEffectViewController *effectVC() const { return m_effectVC; }
    ZGTextViewController *textVC() const { return m_textVC; }
    ZGOverlaysViewController *overlayVC() const { return m_overlayVC; }
    // The sticker picker the toolbar's sticker button shows by default.
    ZGStickerViewController *stickerViewController() const { return m_stickerVC; }
    ZGVideoWindowController *videoWC() const { return m_videoWC; }

    // Photo loading and the progress sheet.
    void addItemsFromURLs(const QList<QUrl> &urls);
    bool addItem(const ZGImageBrowserItemPtr &item);
    void showProcessingView(bool show, const QString &title, bool canCancel);
    void stopModalWindow(QWidget *window);
    // Files named at launch or dropped on the window: photos are loaded, the first
    // movie goes to the video window.
    void openFiles(const QList<QUrl> &urls);

    // Workflow.
    void stopGIFAnimation() override;
    void updateUIAfterAddItem() override;
    void loadingDidFinish() override;
    void updateStartView();
    void updateSequenceSegment();
    void updateViewVisibleWithAnimate(bool animate);
    void switchViewControllerWithTag(PanelTag tag);
    PanelTag currentPanelTag() const { return m_panelTag; }
    bool isStartViewShowing() const;
    bool isSegmentEnabled(int segment) const;

    // The strip's selection as project positions; selecting kNoFrame clears it.
    std::set<qint64> selectionIndexes() const;
    void selectFrame(qint64 index);

    QString videoPath() const { return m_videoPath; }
    void setVideoPath(const QString &path) { m_videoPath = path; }

    bool windowShouldClose() override;
    QSize windowWillResize(const QSize &proposed) const;
    bool validateMenuItem(const QAction *item) const;
    bool validateToolbarItem(const QAction *item);
    // Applies both rules to every menu and toolbar item.
    void validateUserInterfaceItems();

public slots:
    void loadPhotoAction();
    void loadVedioAction();
    void cancelProcessAction();
    void addTextAction();
    void addStickerAction();
    void playAction();
    void removePhotoAction();
    void removeAllAction();
    void createGIFAction();
    void changePhotoSequence(int segment);
    void tabviewChanged(QAbstractButton *button);
    void viewChanged();
    void imageBrowserSelectionDidChange();

    // The settings panel chose another canvas size.
    void canvasSizeChanged(const QSizeF &size);
    void previewDidStopAnimation() override;
    void previewDragMovieWithURL(const QUrl &url) override;
    void previewTextSelectionChanged() override;
    void previewShowFrameAtIndex(qint64 index) override;
    void previewDragAndDropWithURLs(const QList<QUrl> &urls) override;
    void addStickerWithPath(const QString &path);
    void addStickerFromFinder();

signals:
    // The number of frames changed (the overlays panel updates its ranges).
    void frameCountChanged();
    // The side panel host is to show the panel of this tag with this animation style.
    void sidePanelChanged(ZGMainWindowController::PanelTag tag, int animationStyle);
    // A photo load ended and the last frame is selected.
    void loadingFinished();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initListView();
    void initSettingsView();
    void initPanels();
    void initStickerPicker();
    void initVideoWindow();
    void connectActions();
    // The start view, the order control and frameCountChanged follow the project.
    void followProject();
    void layoutContent();
    void setPlayItemPlaying(bool playing);
    QList<QAbstractButton *> panelButtons() const;
    void handOverMovie(const QString &path);
    void alertDidEnd(int button);

    std::unique_ptr<Ui::MainWindow> ui;
    ZGLoadingController *m_loading;
    QWidget *m_panels[3] = {};
    ZGSettingsViewController *m_settingsVC = nullptr;
    ZGEffectViewController *m_effectVC = nullptr;
    ZGTextViewController *m_textVC = nullptr;
    ZGOverlaysViewController *m_overlayVC = nullptr;
    ZGStickerViewController *m_stickerVC = nullptr;
    ZGVideoWindowController *m_videoWC = nullptr;
    ZGFrameStrip *m_strip = nullptr;
    ZGSegmentedControl *m_scSequence = nullptr;
    std::unique_ptr<ZGMainWindowLayout> m_layout;
    ZGPreviewControl *m_previewControl = nullptr;
    PanelTag m_panelTag = SettingsPanel;
    QString m_videoPath;
    SaveGIFHandler m_saveGIF;
    std::function<void()> m_showExportSheet;
    std::function<void(const QString &)> m_openVideo;
    std::function<void(QWidget *)> m_showStickerPicker;
    bool m_closeQuestionOpen = false;
    bool m_followingPreview = false;
};
