/*
 * Checks ZGMainWindowController against the shared ZGDataManager project, which init() empties and
 * marks unchanged before each case. FakePreview stands in for the preview control and records each
 * call, so a case can check what the window asked of it. Cases either call controller methods or
 * click child widgets and actions found by object name. They then read back the frame order
 * through names(), the selection through selectionIndexes() and the saved state through
 * ZGProjectChanged(). Data-driven cases take their rows from the matching _data slot through
 * QFETCH.
 */
#include "ZGAlertAnswerer.h"
#include "ZGTestMain.h"

#include "App/ZGAppDelegate.h"
#include "Controls/ZGSegmentedControl.h"
#include "Effects/ZGFilterManager.h"
#include "MainWindow/ZGFrameStrip.h"
#include "MainWindow/ZGFrameStripModel.h"
#include "MainWindow/ZGMainWindowController.h"
#include "MainWindow/ZGOverlaysViewController.h"
#include "MainWindow/ZGSettingsViewController.h"
#include "Model/ZGDataManager.h"
#include "Model/ZGProjectChanged.h"
#include "Overlays/ZGOverlayManager.h"
#include "Platform/ZGStrings.h"
#include "Preview/ZGPreviewControl.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QSignalSpy>

// Records what the window asks of its preview.
class FakePreview : public ZGPreviewControl
{
public:
    // Set by beginAnimation and cleared by stopAnimation; a case may also preset it to true to
    // check that the window stops playback.
    bool animating = false;
    // Every index passed to showFrameAtIndex, in call order, so last() is the frame most recently
    // asked for and size() counts the requests.
    QList<qint64> shown;
    int overlaysDeleted = 0;
    int textsCreated = 0;
    bool editing = false;

    bool isAnimating() const override { return animating; }
    void beginAnimation() override { animating = true; }
    void stopAnimation() override { animating = false; }
    void showFrameAtIndex(qint64 index) override { shown.append(index); }
    void deleteAllOverlays() override { ++overlaysDeleted; }
    void createNewText() override { ++textsCreated; }
    bool editingText() const override { return editing; }
    void addStickerWithPath(const QString &) override {}
    // Each size the window passes on, in order; the settings case expects exactly one entry after
    // one canvasSizeChanged.
    void chooseNewSize(const QSizeF &size) override { sizes.append(size); }
    void setImageViewNeedsDisplay() override { ++redraws; }

    QList<QSizeF> sizes;
    int redraws = 0;
};

using Indexes = std::set<qint64>;

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // The project is a process-wide singleton, so its frames outlive each case; init() clears them
    // so one case's frames never leak into the next.
    static ZGDataManager &project() { return ZGDataManager::dataManager(); }

    // Frames named 1.png, 2.png, ... (never decoded here).
    static void addFrames(ZGMainWindowController &window, int count)
    {
        // Numbering continues from the current count: with two frames present, adding three gives
        // 3.png, 4.png and 5.png. A failed QVERIFY inside this helper returns only from the
        // helper.
        const qint64 first = project().photoCount();
        for (int i = 0; i < count; ++i)
            QVERIFY(window.addItem(ZGImageBrowserItem::forFile(QStringLiteral("/frames/%1.png").arg(first + i + 1))));
    }

    static QStringList names()
    {
        QStringList list;
        for (qint64 i = 0; i < project().photoCount(); ++i)
            list << QFileInfo(project().itemAtIndex(i)->path()).baseName();
        return list;
    }

    static QList<bool> segmentStates(const ZGMainWindowController &window)
    {
        // The four segments, in order, move the selection to the beginning, one earlier, one later
        // and to the end, as the orderControlMovesTheSelectedFrame rows show.
        return {window.isSegmentEnabled(0), window.isSegmentEnabled(1), window.isSegmentEnabled(2),
                window.isSegmentEnabled(3)};
    }

    static QAction *action(const ZGMainWindowController &window, const char *name)
    {
        // Returns nullptr when no action has that object name, so a renamed action makes the
        // caller crash rather than fail cleanly.
        return window.findChild<QAction *>(QString::fromLatin1(name));
    }

private slots:
    void initTestCase()
    {
        ZGAppDelegate::initialize();
        // Cases close their windows, and without this the application would quit when the last one
        // closed.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void init()
    {
        project().removeAllPhotos();
        // Runs before every case, so each starts with no frames and nothing to save.
        ZGSetProjectChanged(false);
    }

    void startViewComesAndGoesWithTheFrames()
    {
        FakePreview preview;
        ZGMainWindowController window;
        window.setPreviewControl(&preview);
        window.resize(1000, 700);
        window.show();
        QVERIFY(window.isStartViewShowing());
        QVERIFY(!action(window, "tbiCreate")->isEnabled());
        QVERIFY(!action(window, "actionRemoveAll")->isEnabled());
        QVERIFY(action(window, "actionAddPhotos")->isEnabled());

        addFrames(window, 1);
        // Marked changed so that the later removeAllAction has to clear the flag itself.
        ZGSetProjectChanged(true);
        QVERIFY(!window.isStartViewShowing());
        QVERIFY(window.findChild<QAbstractButton *>("btSettings")->isChecked());
        QCOMPARE(window.currentPanelTag(), ZGMainWindowController::SettingsPanel);
        for (const char *name : {"tbiCreate", "tbiPlay", "tbiSticker", "tbiOverlays", "actionRemoveAll"})
            QVERIFY2(action(window, name)->isEnabled(), name);
        // The side panel sits at the right edge and the preview fills the rest.
        const QWidget *area = window.findChild<QWidget *>("mainArea");
        const QWidget *side = window.findChild<QWidget *>("sideColumn");
        // geometry().right() is inclusive, so in a 1000-wide area the side column's right edge
        // sits at x = 999, and adding 1 gives the width.
        QCOMPARE(side->geometry().right() + 1, area->width());
        QCOMPARE(window.findChild<QWidget *>("preview")->width(), area->width() - side->width());

        // Preset to playing so that removeAllAction can be seen to stop the animation.
        preview.animating = true;
        window.removeAllAction();
        QVERIFY(window.isStartViewShowing());
        QVERIFY(!preview.animating);
        QCOMPARE(preview.overlaysDeleted, 1);
        QVERIFY(!ZGProjectChanged());
        QVERIFY(!action(window, "tbiCreate")->isEnabled());
        // close() returns true with no alert because removing all frames left the project
        // unchanged.
        QVERIFY(window.close()); // nothing to save: no question
    }

    // The window makes no call here: the project announces its edits and the strip,
    // the start view and the frame count follow them.
    void projectEditsAloneReachTheStripAndTheStartView()
    {
        FakePreview preview;
        ZGMainWindowController window;
        window.setPreviewControl(&preview);
        window.show();
        addFrames(window, 3);
        const QAbstractItemModel *strip = window.frameStrip()->model();
        const auto titles = [strip] {
            QStringList list;
            for (int row = 0; row < strip->rowCount(); ++row)
                list << strip->index(row, 0).data().toString();
            return list;
        };
        window.selectFrame(2);
        QSignalSpy counted(&window, &ZGMainWindowController::frameCountChanged);

        // Strip titles are positions, not file names: after 1.png goes, the rows read "1","2"
        // while names() gives "2","3". The selection moves from index 2 to 1 and stays on 3.png.
        project().removePhotoAtIndex(0);
        QCOMPARE(titles(), (QStringList{"1", "2"}));
        QCOMPARE(window.selectionIndexes(), Indexes{1}); // the selection stays on its frame
        QVERIFY(!window.isStartViewShowing());
        QVERIFY(ZGProjectChanged());

        // Moving index 1 to the front turns "2","3" into "3","2", and the selection follows 3.png
        // to index 0.
        project().bringFrontItemAtIndex(1);
        QCOMPARE(names(), (QStringList{"3", "2"}));
        QCOMPARE(window.selectionIndexes(), Indexes{0});

        project().removePhotosWithIndexSet({0, 1});
        QCOMPARE(strip->rowCount(), 0);
        QVERIFY(window.isStartViewShowing());
        QVERIFY(!ZGProjectChanged()); // an empty project has nothing to save
        // The case expects one signal for each of the three edits, including the reorder that
        // leaves the count at two.
        QCOMPARE(counted.size(), 3);

        project().addItem(ZGImageBrowserItem::forFile(QStringLiteral("/frames/9.png")));
        // The new 9.png is titled "1", the position it takes in the emptied project.
        QCOMPARE(titles(), QStringList{"1"});
        QVERIFY(!window.isStartViewShowing());
        QVERIFY(action(window, "tbiCreate")->isEnabled());
    }

    // Rows give the frame count, the selected index, the index expected to be selected afterwards
    // and the names left. For example, removing index 2 of five keeps the selection at 2, now
    // 4.png, while removing the last of five moves it back to 3. A newSelection of -1 means
    // nothing is left to select.
    void removingTheSelectedFrame_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("newSelection");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("last of five") << 5 << 4 << 3 << QStringList{"1", "2", "3", "4"};
        QTest::newRow("middle of five") << 5 << 2 << 2 << QStringList{"1", "2", "4", "5"};
        QTest::newRow("first of two") << 2 << 0 << 0 << QStringList{"2"};
        QTest::newRow("the only one") << 1 << 0 << -1 << QStringList{};
    }

    void removingTheSelectedFrame()
    {
        QFETCH(int, count);
        QFETCH(int, selected);
        QFETCH(int, newSelection);
        QFETCH(QStringList, left);
        FakePreview preview;
        ZGMainWindowController window;
        window.setPreviewControl(&preview);
        window.show();
        addFrames(window, count);
        ZGSetProjectChanged(false);
        window.selectFrame(selected);
        QSignalSpy counted(&window, &ZGMainWindowController::frameCountChanged);
        QTest::mouseClick(window.findChild<QAbstractButton *>("btRemove"), Qt::LeftButton);

        QCOMPARE(names(), left);
        QCOMPARE(counted.size(), 1);
        if (newSelection < 0) {
            QVERIFY(window.selectionIndexes().empty());
            // With no frames left, the preview is told kNoFrame rather than an index.
            QCOMPARE(preview.shown.last(), ZGPreviewControl::kNoFrame);
            QVERIFY(window.isStartViewShowing());
            QVERIFY(!ZGProjectChanged()); // an empty project has nothing to save
        } else {
            QCOMPARE(window.selectionIndexes(), Indexes{newSelection});
            QCOMPARE(preview.shown.last(), qint64(newSelection));
            QVERIFY(ZGProjectChanged());
        }
    }

    void removingWithoutSelectionDoesNothing()
    {
        ZGMainWindowController window;
        window.show();
        addFrames(window, 2);
        // kNoFrame clears the selection, so removePhotoAction has nothing to remove and both
        // frames stay.
        window.selectFrame(ZGPreviewControl::kNoFrame);
        window.removePhotoAction();
        QCOMPARE(project().photoCount(), 2);
    }

    // Each row lists the four segment states. A first frame cannot move earlier, so segments 0 and
    // 1 are off; a last frame cannot move later, so 2 and 3 are off. A lone frame or no selection
    // turns all four off.
    void orderControlFollowsTheSelection_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<bool>>("enabled");
        QTest::newRow("first") << 3 << 0 << QList<bool>{false, false, true, true};
        QTest::newRow("middle") << 3 << 1 << QList<bool>{true, true, true, true};
        QTest::newRow("last") << 3 << 2 << QList<bool>{true, true, false, false};
        QTest::newRow("single") << 1 << 0 << QList<bool>{false, false, false, false};
        QTest::newRow("none") << 3 << -1 << QList<bool>{false, false, false, false};
    }

    void orderControlFollowsTheSelection()
    {
        QFETCH(int, count);
        QFETCH(int, selected);
        QFETCH(QList<bool>, enabled);
        ZGMainWindowController window;
        window.show();
        addFrames(window, count);
        // The table stores -1 for "none", which is turned into kNoFrame before it reaches the
        // window.
        window.selectFrame(selected < 0 ? ZGPreviewControl::kNoFrame : selected);
        QCOMPARE(segmentStates(window), enabled);
    }

    void orderControlMovesTheSelectedFrame_data()
    {
        QTest::addColumn<int>("segment");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("newSelection");
        // "earlier" takes 3.png at index 2 one step back to give 1,3,2,4 with the selection at 1,
        // while "to the end" takes 2.png from index 1 past the rest.
        QTest::newRow("to the beginning") << 0 << 2 << QStringList{"3", "1", "2", "4"} << 0;
        QTest::newRow("earlier") << 1 << 2 << QStringList{"1", "3", "2", "4"} << 1;
        QTest::newRow("later") << 2 << 1 << QStringList{"1", "3", "2", "4"} << 2;
        QTest::newRow("to the end") << 3 << 1 << QStringList{"1", "3", "4", "2"} << 3;
    }

    void orderControlMovesTheSelectedFrame()
    {
        QFETCH(int, segment);
        QFETCH(int, selected);
        QFETCH(QStringList, order);
        QFETCH(int, newSelection);
        ZGMainWindowController window;
        window.show();
        addFrames(window, 4);
        ZGSetProjectChanged(false);
        window.selectFrame(selected);
        auto *control = window.findChild<ZGSegmentedControl *>("scSequence");
        // Clicks the centre of the chosen segment's rectangle, as a user would, rather than
        // calling the move method.
        QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentRect(segment).center());
        QCOMPARE(names(), order);
        QCOMPARE(window.selectionIndexes(), Indexes{newSelection});
        // Titles follow positions, so whatever file ends up at index n is titled n+1; after "to
        // the beginning", 3.png at index 0 reads "1".
        QCOMPARE(project().itemAtIndex(newSelection)->title(), QString::number(newSelection + 1));
        QVERIFY(ZGProjectChanged());
    }

    void theStripIsTheProjectsAndItsSignalsReachTheWindow()
    {
        ZGMainWindowController window;
        window.show();
        addFrames(window, 5);
        ZGSetProjectChanged(false);
        ZGFrameStrip *strip = window.frameStrip();
        QCOMPARE(strip->objectName(), QStringLiteral("ibvList"));
        QCOMPARE(strip->model()->rowCount(), 5);
        // Destination 4 is counted in the list before the move: frames 1 and 2 land just before
        // 5.png, giving 3,4,1,2,5.
        QVERIFY(strip->stripModel()->moveItems({0, 1}, 4));
        QCOMPARE(names(), (QStringList{"3", "4", "1", "2", "5"}));
        QVERIFY(ZGProjectChanged());

        strip->selectIndex(2);
        // Emitting the strip's signal stands in for pressing Delete. The window removes index 2
        // (1.png), and the selection stays at index 2, which is now 2.png.
        emit strip->removeRequested(); // Delete over the strip
        QCOMPARE(names(), (QStringList{"3", "4", "2", "5"}));
        QCOMPARE(window.selectionIndexes(), Indexes{2});
    }

    void playAndStopThroughThePreview()
    {
        FakePreview preview;
        ZGMainWindowController window;
        window.setPreviewControl(&preview);
        window.show();
        addFrames(window, 2);
        QAction *play = action(window, "tbiPlay");
        QCOMPARE(play->shortcut(), QKeySequence("Ctrl+P"));
        play->trigger();
        QVERIFY(preview.animating);
        QCOMPARE(play->text(), ZGLocalizedString("Pause"));
        play->trigger();
        QVERIFY(!preview.animating);
        QCOMPARE(play->text(), ZGLocalizedString("Play"));

        // The preview moving on selects its frame in the strip without being told back.
        play->trigger();
        const qsizetype shown = preview.shown.size();
        // The preview reporting frame 1 moves the strip selection. shown must not grow, because
        // the window does not ask the preview to show that frame again.
        window.previewShowFrameAtIndex(1);
        QCOMPARE(window.selectionIndexes(), Indexes{1});
        QCOMPARE(preview.shown.size(), shown);
        // Index 7 is out of range for two frames, so the selection stays at 1.
        window.previewShowFrameAtIndex(7);
        QCOMPARE(window.selectionIndexes(), Indexes{1});

        // Removing stops playing.
        window.removePhotoAction();
        QVERIFY(!preview.animating);
        QCOMPARE(play->text(), ZGLocalizedString("Play"));
    }

    void sidePanelsFollowTheButtonsAndTheTextSelection()
    {
        FakePreview preview;
        ZGMainWindowController window;
        window.setPreviewControl(&preview);
        window.show();
        addFrames(window, 1);
        QSignalSpy switched(&window, &ZGMainWindowController::sidePanelChanged);
        // Reads the panel tag and the second argument of the latest sidePanelChanged emission as a
        // pair.
        const auto lastSwitch = [&switched] {
            return std::pair(switched.last().at(0).value<ZGMainWindowController::PanelTag>(),
                             switched.last().at(1).toInt());
        };
        QTest::mouseClick(window.findChild<QAbstractButton *>("btEffect"), Qt::LeftButton);
        QCOMPARE(window.currentPanelTag(), ZGMainWindowController::EffectPanel);
        QCOMPARE(lastSwitch(), std::pair(ZGMainWindowController::EffectPanel, 0));
        // With the effects panel showing, a text selection change leaves the panel as it is.
        window.previewTextSelectionChanged(); // effects showing: stays
        QCOMPARE(window.currentPanelTag(), ZGMainWindowController::EffectPanel);

        window.addTextAction();
        QCOMPARE(preview.textsCreated, 1);
        QCOMPARE(window.currentPanelTag(), ZGMainWindowController::TextPanel);
        QCOMPARE(lastSwitch(), std::pair(ZGMainWindowController::TextPanel, 0));
        // FakePreview.editing is false, so the window moves to the settings panel; the emitted
        // second argument is 1 here, where the earlier switches gave 0.
        window.previewTextSelectionChanged(); // not editing text: settings
        QCOMPARE(window.currentPanelTag(), ZGMainWindowController::SettingsPanel);
        QCOMPARE(lastSwitch(), std::pair(ZGMainWindowController::SettingsPanel, 1));
        QVERIFY(window.findChild<QAbstractButton *>("btSettings")->isChecked());
        QVERIFY(!window.findChild<QAbstractButton *>("btText")->isChecked());
    }

    void theSettingsPanelSitsInTheSideHostAndSizesTheCanvas()
    {
        ZGMainWindowController window;
        ZGSettingsViewController *settings = window.settingsVC();
        QVERIFY(settings);
        QVERIFY(window.findChild<QWidget *>("tvSettings")->isAncestorOf(settings));
        // Before any edit, the settings panel's canvas size matches the project's frame size.
        QCOMPARE(project().frameSize(), settings->canvasSize());

        QVERIFY(!ZGProjectChanged()); // the size restored at start is no change
        FakePreview preview;
        window.setPreviewControl(&preview);
        // The preview is attached after construction, so the size from this emission is the only
        // one it records.
        emit settings->canvasSizeChanged(QSizeF(500, 500));
        QCOMPARE(preview.sizes, QList<QSizeF>{QSizeF(500, 500)});
        // The preview hears the project's fill colour itself; the window relays nothing.
        emit settings->fillColorChanged();
        QCOMPARE(preview.redraws, 0);
        // preview was declared after window and is destroyed first, so detaching it keeps the
        // window from holding a pointer to a destroyed object during its own teardown.
        window.setPreviewControl(nullptr);
    }

    // A click goes to whatever widget the window has at that place, as a user's does.
    static void clickThroughWindow(QWidget *window, QWidget *target)
    {
        // Maps the target's centre into window coordinates and clicks whatever childAt finds
        // there. A widget lying over the target would take the click, and the checked-state check
        // that follows would fail.
        const QPoint at = target->mapTo(window, target->rect().center());
        QWidget *hit = window->childAt(at);
        QVERIFY(hit);
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window, at));
    }

    void settingsControlsTakeClicksRightAfterTheWindowShows_data()
    {
        // Frames are added either before the window is first shown or only after it is exposed,
        // since the two orders set up the side panel differently.
        QTest::addColumn<bool>("framesBeforeShowing");
        QTest::newRow("photos at launch") << true;
        QTest::newRow("photos added later") << false;
    }

    void settingsControlsTakeClicksRightAfterTheWindowShows()
    {
        QFETCH(bool, framesBeforeShowing);
        FakePreview preview;
        ZGMainWindowController window;
        window.setPreviewControl(&preview);
        window.resize(1100, 760);
        if (framesBeforeShowing)
            addFrames(window, 2);
        window.show();
        // Waits until the window is really on screen, so the click lands on laid-out widgets.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (!framesBeforeShowing)
            addFrames(window, 2);
        ZGSettingsViewController *settings = window.settingsVC();
        auto *reverse = settings->findChild<QAbstractButton *>("rbReverse");
        QVERIFY(reverse && !reverse->isChecked());
        clickThroughWindow(&window, reverse);
        QVERIFY(reverse->isChecked());
        // Nothing but the settings panel shows in the side host.
        for (QWidget *child : window.findChild<QWidget *>("tvSettings")->findChildren<QWidget *>(
                 QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(child == settings || !child->isVisible(), qPrintable(child->objectName()));
        auto *normal = settings->findChild<QAbstractButton *>("rbNormal");
        clickThroughWindow(&window, normal);
        QVERIFY(normal->isChecked());
    }

    void thePanelsFollowTheFrameCountAndTheEmptiedProject()
    {
        FakePreview preview;
        ZGMainWindowController window;
        window.setPreviewControl(&preview);
        addFrames(window, 3);
        // The overlay panel's start pop-up has one entry per frame, so removing one of three
        // frames leaves two entries.
        auto *start = window.overlayVC()->findChild<QComboBox *>("pubStart");
        window.selectFrame(2);
        window.removePhotoAction();
        QCOMPARE(start->count(), 2);

        // A chosen filter must go back to kNoFilter once the project is emptied.
        ZGFilterManager::filterManager().setFilterIndex(2);
        window.removeAllAction();
        QCOMPARE(ZGFilterManager::filterManager().filterIndex(), ZGFilterManager::kNoFilter);
        QCOMPARE(start->count(), 0);
        QVERIFY(!ZGProjectChanged());
    }

    void theWindowsOwnPreviewTakesNewTexts()
    {
        // No setPreviewControl call is made here, so the window's own preview handles
        // addTextAction and the new text lands in the shared overlay manager.
        ZGMainWindowController window;
        window.show();
        addFrames(window, 1);
        ZGOverlayManager &overlays = ZGOverlayManager::overlayManager();
        window.addTextAction();
        QCOMPARE(overlays.overlays().size(), 1);
        window.previewTextSelectionChanged(); // the new text is selected: its panel stays
        QCOMPARE(window.currentPanelTag(), ZGMainWindowController::TextPanel);
        window.removeAllAction();
        QVERIFY(overlays.overlays().empty());
    }

    // Each row gives the button pressed and whether the save succeeds and the window closes. The
    // Save button carries a trailing "...", and a failed save keeps both the window and the
    // unsaved changes.
    void closingAChangedProjectAsks_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("closed");
        const QString save = ZGLocalizedString("Save") + "...";
        QTest::newRow("cancel") << ZGLocalizedString("Cancel") << false << false;
        QTest::newRow("don't save") << ZGLocalizedString("Don't Save") << false << true;
        QTest::newRow("save fails") << save << false << false;
        QTest::newRow("save succeeds") << save << true << true;
    }

    void closingAChangedProjectAsks()
    {
        QFETCH(QString, button);
        QFETCH(bool, saved);
        QFETCH(bool, closed);
        ZGMainWindowController window;
        window.show();
        addFrames(window, 1);
        ZGSetProjectChanged(true);
        int saves = 0;
        // Replaces the real export with a stub that counts its calls and reports the row's result
        // to the completion at once.
        window.setSaveGIFHandler([&](const std::function<void(bool)> &completion) {
            ++saves;
            completion(saved);
        });
        // Presses the named button on the next alert and records the text of each alert it sees.
        ZGAlertAnswerer answerer(button);
        // close() returns false in every row; the window closes later, once the answer arrives,
        // which is why visibility is checked only after the alert is gone.
        QVERIFY(!window.close());
        QTRY_COMPARE(answerer.texts.size(), 1);
        QCOMPARE(answerer.texts.first(), ZGLocalizedString("SaveMessage"));
        QTRY_VERIFY(window.findChildren<QMessageBox *>().isEmpty());
        QCOMPARE(window.isVisible(), !closed);
        QCOMPARE(ZGProjectChanged(), !closed);
        // The save handler runs exactly once for the Save button and never for Cancel or Don't
        // Save.
        QCOMPARE(saves, button.startsWith(ZGLocalizedString("Save")) ? 1 : 0);
        // Still one alert: a failed save raises no further question.
        QCOMPARE(answerer.texts.size(), 1);
    }

    // No save handler is set, so choosing Save counts as a failure: the window stays open and the
    // project stays changed.
    void saveReportsFailureUntilTheExportSheetArrives()
    {
        ZGMainWindowController window;
        window.show();
        addFrames(window, 1);
        ZGSetProjectChanged(true);
        ZGAlertAnswerer answerer(ZGLocalizedString("Save") + "...");
        QVERIFY(!window.windowShouldClose());
        QTRY_COMPARE(answerer.texts.size(), 1);
        QTRY_VERIFY(window.findChildren<QMessageBox *>().isEmpty());
        QVERIFY(window.isVisible());
        QVERIFY(ZGProjectChanged());
    }

    void menuValidationAndResizing()
    {
        ZGMainWindowController window;
        QAction tagged60, tagged61, untagged;
        // Without frames, the item tagged 60 and the untagged item validate but tag 61 and Play do
        // not; adding one frame enables them.
        tagged60.setProperty("tag", 60);
        tagged61.setProperty("tag", 61);
        QVERIFY(window.validateMenuItem(&tagged60));
        QVERIFY(!window.validateMenuItem(&tagged61));
        QVERIFY(window.validateMenuItem(&untagged));
        QVERIFY(!window.validateToolbarItem(action(window, "tbiPlay")));
        addFrames(window, 1);
        QVERIFY(window.validateMenuItem(&tagged61));
        QVERIFY(window.validateToolbarItem(action(window, "tbiPlay")));
        QVERIFY(action(window, "tbiSticker")->isEnabled());

        const QSize min = window.minimumSize();
        // A size above the minimum passes through unchanged, while 100×100 is raised to the
        // minimum size.
        QCOMPARE(window.windowWillResize(min + QSize(300, 200)), min + QSize(300, 200));
        QCOMPARE(window.windowWillResize(QSize(100, 100)), min);
    }
};

ZG_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
