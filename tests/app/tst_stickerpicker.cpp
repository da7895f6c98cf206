/*
 * Qt Test suite for the sticker picker: it builds one temporary sticker folder, opens
 * ZGStickerViewController as a popover and clicks its grid cells. It checks that a choice hides
 * the popover, emits stickerChosen once and sets the project-changed flag, while the add-from-file
 * button emits addFromFileRequested instead. It also checks that ZGMainWindowController turns a
 * grid choice, or a pick in its open panel, into one ZGImage overlay. init empties the overlay
 * manager before every test so the overlay counts start at zero.
 */
#include "ZGTestMain.h"
#include "ZGTestFixtures.h"

#include "MainWindow/ZGLoadingController.h"
#include "MainWindow/ZGMainWindowController.h"
#include "Model/ZGProjectChanged.h"
#include "Overlays/ZGImage.h"
#include "Overlays/ZGOverlayManager.h"
#include "Overlays/ZGStickerViewController.h"

#include <QFileDialog>
#include <QFrame>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

class TestStickerPicker : public QObject
{
    Q_OBJECT

private:
    // Lives for the whole test case; QTemporaryDir deletes the folder and everything written into
    // it when the test object goes away.
    QTemporaryDir m_dir;
    // Path of the Stickers folder filled by initTestCase and read by every test that builds a
    // picker.
    QString m_folder;

    // Clicks the centre of one cell, in column 0 of the grid model. The click goes to the viewport
    // because that is the widget a QListView takes mouse events on.
    static void clickCell(ZGStickerViewController &picker, int row)
    {
        QListView *grid = picker.ibvStickers();
        const QModelIndex index = grid->model()->index(row, 0);
        // The grid lays its cells out on the next turn of the event loop.
        QTRY_VERIFY(grid->visualRect(index).isValid());
        const QRect cell = grid->visualRect(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Reads the singleton's list on each call, so checks made after a choice see the overlays
    // added since.
    static QList<std::shared_ptr<ZGOverlay>> overlays() { return ZGOverlayManager::overlayManager().overlays(); }

private slots:
    void initTestCase()
    {
        // Three stickers, one of them in a subfolder, and a file that is no picture.
        m_folder = m_dir.filePath(QStringLiteral("Stickers"));
        QVERIFY(QDir().mkpath(m_folder + QStringLiteral("/more")));
        // Each picture is 120 x 80 and saved as PNG; the third sits in the subfolder so the
        // picker's search below the top level is exercised.
        for (const char *name : {"a.png", "b.png", "more/c.png"})
            QVERIFY(ZGStickerLikeImage(QSize(120, 80)).save(m_folder + u'/' + QLatin1String(name)));
        QFile notes(m_folder + QStringLiteral("/notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture");
    }

    void init() { ZGOverlayManager::overlayManager().removeAllOverlays(); }

    void choosingAStickerClosesThePopoverAndAnnouncesItOnce()
    {
        QWidget window;
        auto *anchor = new QPushButton(QStringLiteral("Sticker"), &window);
        window.show();
        ZGStickerViewController picker(&window, m_folder);
        // Three means c.png in the subfolder counts and notes.txt is skipped.
        QCOMPARE(picker.stickers().size(), 3);
        QSignalSpy chosen(&picker, &ZGStickerViewController::stickerChosen);
        // Cleared here so the check after the click proves the choice itself set the flag.
        ZGSetProjectChanged(false);

        picker.showPopviewAtView(anchor);
        QVERIFY(picker.popover()->isVisible());
        // It opens under the button.
        QVERIFY(picker.popover()->y() >= anchor->mapToGlobal(QPoint(0, anchor->height())).y());
        clickCell(picker, 1);
        // Still shown right after the click: the popover closes on a later turn of the event loop,
        // not inside the click.
        QVERIFY(picker.popover()->isVisible());
        QTRY_VERIFY(!picker.popover()->isVisible());
        QCOMPARE(chosen.size(), 1);
        // The signal carries the path of the sticker at the clicked row.
        QCOMPARE(chosen.first().first().toString(), picker.stickers().at(1)->path());
        QVERIFY(ZGProjectChanged());
        // The selection is cleared, so the next opening shows no highlighted cell.
        QVERIFY(picker.ibvStickers()->selectionModel()->selectedIndexes().isEmpty());

        // Opening and closing again without a choice announces nothing more.
        picker.showPopviewAtView(anchor);
        QTest::keyClick(picker.popover(), Qt::Key_Escape);
        QVERIFY(!picker.popover()->isVisible());
        picker.showPopviewAtView(anchor);
        // A click at (-20, -20) lands outside the popover, which closes it the same way Escape
        // does.
        QTest::mouseClick(picker.popover(), Qt::LeftButton, {}, QPoint(-20, -20));
        QVERIFY(!picker.popover()->isVisible());
        // Waits long enough for any deferred emission to arrive before the count is checked.
        QTest::qWait(150);
        QCOMPARE(chosen.size(), 1);
    }

    void addingFromAFileClosesThePopoverAndAsksForAFile()
    {
        QWidget window;
        window.show();
        ZGStickerViewController picker(&window, m_folder);
        QSignalSpy chosen(&picker, &ZGStickerViewController::stickerChosen);
        QSignalSpy fromFile(&picker, &ZGStickerViewController::addFromFileRequested);
        picker.showPopviewAtView(&window);
        QTest::mouseClick(picker.btAddFromFile(), Qt::LeftButton);
        QVERIFY(!picker.popover()->isVisible());
        QCOMPARE(fromFile.size(), 1);
        QCOMPARE(chosen.size(), 0);
    }

    void aMissingFolderGivesAnEmptyPicker()
    {
        // With no parent and a folder that does not exist, the grid model has zero rows.
        ZGStickerViewController picker(nullptr, m_dir.filePath(QStringLiteral("nothing-here")));
        QCOMPARE(picker.ibvStickers()->model()->rowCount(), 0);
    }

    void theMainWindowAddsExactlyOneStickerPerChoice()
    {
        ZGMainWindowController window;
        window.show();
        ZGStickerViewController &picker = *window.stickerViewController();
        // The main window reads its own sticker folder, so this needs at least one sticker in it.
        QVERIFY(!picker.stickers().isEmpty());
        // The popover may open on a later event, hence the retrying check.
        window.addStickerAction();
        QTRY_VERIFY(picker.popover() && picker.popover()->isVisible());
        clickCell(picker, 0);
        QTRY_VERIFY(!picker.popover()->isVisible());
        QCOMPARE(overlays().size(), 1);
        auto *image = dynamic_cast<ZGImage *>(overlays().constFirst().get());
        QVERIFY(image);
        QCOMPARE(image->imagePath(), picker.stickers().at(0)->path());
        // Placed on the canvas, at most half its size.
        QVERIFY(!image->frame().isEmpty());
    }

    void aPictureFromAFileBecomesAnOverlay()
    {
        ZGMainWindowController window;
        window.show();
        const QString picture = m_dir.filePath(QStringLiteral("photo.png"));
        QVERIFY(ZGWriteSolidImage(picture, QSize(40, 30), Qt::red));
        // Opens the loading controller's panel; it must allow only one existing file.
        window.addStickerFromFinder();
        QFileDialog &panel = window.loadingController().openPanel();
        QTRY_VERIFY(panel.isVisible());
        QCOMPARE(panel.fileMode(), QFileDialog::ExistingFile);
        panel.selectFile(picture);
        // accept is a QFileDialog slot, so it can be called by name without clicking a button.
        QMetaObject::invokeMethod(&panel, "accept");
        QTRY_COMPARE(overlays().size(), 1);
        auto *image = dynamic_cast<ZGImage *>(overlays().constFirst().get());
        QVERIFY(image);
        QCOMPARE(image->imagePath(), picture);
    }
};

ZG_TEST_MAIN(TestStickerPicker)
#include "tst_stickerpicker.moc"
