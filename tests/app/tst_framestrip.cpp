/*
 * Qt Test suite for the frame strip. It checks the pure geometry helpers of image browser cells
 * and the tiled background layer, then how ZGFrameStrip and its ZGFrameStripModel mirror a
 * ZGDataManager project: row titles, reordering by internal drops, the URLs offered when dragging
 * out, drops of files from outside, wheel scrolling, selection, marking frames whose pictures can
 * no longer be read, and background thumbnail loading. Each test builds its own project from
 * solid-colour images written into one temporary directory owned by the test object. Tests that
 * measure geometry or send input events first show the strip and wait until it is exposed, because
 * cell rectangles depend on a laid-out viewport.
 */
#include "ZGTestMain.h"

#include "MainWindow/ZGFrameStrip.h"
#include "MainWindow/ZGFrameStripModel.h"
#include "MainWindow/ZGImageBrowserBackgroundLayer.h"
#include "MainWindow/ZGImageBrowserCell.h"
#include "Model/ZGDataManager.h"
#include "Model/ZGProjectChanged.h"
#include "ZGTestFixtures.h"

#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent>

using ItemList = QList<ZGImageBrowserItemPtr>;

class TestFrameStrip : public QObject
{
    Q_OBJECT

private:
    // Holds every fixture file and lives as long as the test object, so files written in one test
    // function still exist in later ones and the same name always resolves to the same path.
    QTemporaryDir m_dir;

    QString photo(const QString &name, QSize size = QSize(40, 30)) const
    {
        // The image is written only when nothing exists at the path. A second call with the same
        // name returns the existing file and ignores `size`. After a file is deleted, calling this
        // again recreates it, which the unreadable-frame test relies on to put a picture back.
        const QString path = m_dir.filePath(name);
        if (!QFileInfo::exists(path))
            ZGWriteSolidImage(path, size, Qt::darkCyan);
        return path;
    }

    // A project of `count` photo frames.
    static ItemList fill(ZGDataManager &project, const QStringList &paths)
    {
        // Items are returned in the order they were added so tests can compare project and model
        // positions against the original objects by identity.
        ItemList items;
        for (const QString &path : paths) {
            items.append(ZGImageBrowserItem::forFile(path));
            project.addItem(items.back());
        }
        return items;
    }

    static QStringList titles(const ZGFrameStripModel &model)
    {
        // Rows are titled by their position ("1", "2", …), not by file name, so the tests can
        // detect renumbering after edits.
        QStringList list;
        for (int row = 0; row < model.rowCount(); ++row)
            list.append(model.data(model.index(row, 0), Qt::DisplayRole).toString());
        return list;
    }

private slots:
    // The expected rectangles follow from an image container that drops the bottom 15 of the cell
    // (118 → 103) and an inset of 8 on every side. A wide 1000×500 picture gets width 130−16 = 114
    // and height 57, with y = (103−57)/2 = 23. A tall 300×600 picture gets height 103−16 = 87 and
    // width 43.5, rounded up to 44, with x = (130−43.5)/2 = 43.25, rounded down to 43. With a cell
    // height of 31, the container height is 16, which leaves no height after the inset, so the
    // result is a null rect.
    void cellGeometry_data()
    {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QRectF>("cell");
        QTest::addColumn<QRectF>("image");
        const QRectF cell(0, 0, 130, 118);
        QTest::newRow("wide picture fills the width, centred vertically")
            << QSizeF(1000, 500) << cell << QRectF(8, 23, 114, 57);
        QTest::newRow("tall picture fills the height, width rounded up, x down")
            << QSizeF(300, 600) << cell << QRectF(43, 8, 44, 87);
        QTest::newRow("cell away from the origin") << QSizeF(1000, 500) << QRectF(135, 5, 130, 118)
                                                   << QRectF(143, 28, 114, 57);
        QTest::newRow("picture without size") << QSizeF(0, 10) << cell << QRectF();
        QTest::newRow("container without height after the inset") << QSizeF(10, 10) << QRectF(0, 0, 130, 31)
                                                                   << QRectF();
    }

    void cellGeometry()
    {
        QFETCH(QSizeF, picture);
        QFETCH(QRectF, cell);
        QFETCH(QRectF, image);
        QCOMPARE(ZGImageBrowserCell::imageFrame(cell, picture), image);
    }

    // These frames are the building blocks the image frame above is derived from. The title's y of
    // 100 is 118 − 4 − 14, and the long title's width of 116 is 130 − 2·7.
    void selectionAndTitleFrames()
    {
        const QRectF cell(0, 0, 130, 118);
        // 5 beyond the cell at the top and the sides, ending 2 above its bottom.
        QCOMPARE(ZGImageBrowserCell::selectionFrame(cell), QRectF(-5, -5, 140, 121));
        QCOMPARE(ZGImageBrowserCell::imageContainerFrame(cell), QRectF(0, 0, 130, 103));
        // A short title is centred, 4 above the bottom; a long one keeps 7 from each side.
        QCOMPARE(ZGImageBrowserCell::titleFrame(cell, QSizeF(20, 14)), QRectF(55, 100, 20, 14));
        QCOMPARE(ZGImageBrowserCell::titleFrame(cell, QSizeF(200, 14)), QRectF(7, 100, 116, 14));
    }

    void backgroundTilesFollowTheContent()
    {
        // The tile has a single red pixel at its top-left corner. Red pixels in the output
        // therefore mark where tile origins land, which shows whether tiling is anchored to
        // content coordinates rather than to the painted surface.
        QImage tile(4, 4, QImage::Format_ARGB32);
        tile.fill(Qt::black);
        tile.setPixelColor(0, 0, Qt::red);
        const QString path = m_dir.filePath(QStringLiteral("tile.png"));
        QVERIFY(tile.save(path));
        const ZGImageBrowserBackgroundLayer layer(path);

        QImage surface(10, 4, QImage::Format_ARGB32);
        surface.fill(Qt::white);
        QPainter painter(&surface);
        // Scrolled 6 pixels right: content column 8 (a tile's corner) shows at 2.
        layer.drawInContext(painter, QRectF(6, 0, 10, 4));
        painter.end();
        QCOMPARE(surface.pixelColor(2, 0), QColor(Qt::red));
        QCOMPARE(surface.pixelColor(6, 0), QColor(Qt::red));
        QCOMPARE(surface.pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(surface.pixelColor(9, 3), QColor(Qt::black));
        // A layer built without a path still supplies a usable background image.
        QVERIFY(!ZGImageBrowserBackgroundLayer().backgroundImage().isNull());
    }

    void rowsAndTitlesFollowTheProject()
    {
        ZGDataManager project;
        fill(project, {photo("a.png"), photo("b.png"), photo("c.png")});
        ZGFrameStrip strip(project);
        QCOMPARE(strip.model()->rowCount(), 3);
        QCOMPARE(titles(*strip.stripModel()), (QStringList{"1", "2", "3"}));

        // After removal and reinsertion, titles are renumbered from 1, and a model row holds the
        // same item object as the project index it mirrors.
        project.removePhotoAtIndex(0);
        QCOMPARE(titles(*strip.stripModel()), (QStringList{"1", "2"}));
        project.insertItem(ZGImageBrowserItem::forFile(photo("d.png")), 0);
        project.sendToBackItemAtIndex(1);
        QCOMPARE(titles(*strip.stripModel()), (QStringList{"1", "2", "3"}));
        QCOMPARE(strip.stripModel()->itemAtRow(2), project.itemAtIndex(2));
        project.removeAllPhotos();
        QCOMPARE(strip.model()->rowCount(), 0);
    }

    // `destination` is an insertion row counted in the original order, meaning "before the item
    // currently at that row". For example, moving row 1 to destination 3 puts it after the item at
    // row 2, giving 0, 2, 1, 3. Destinations equal to `from` or `from + 1` leave the order
    // unchanged and the drop reports false.
    void reorderByDropping_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("destination");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<bool>("changed");
        QTest::newRow("first to the end") << 0 << 4 << QList<int>{1, 2, 3, 0} << true;
        QTest::newRow("last to the front") << 3 << 0 << QList<int>{3, 0, 1, 2} << true;
        QTest::newRow("second after the third") << 1 << 3 << QList<int>{0, 2, 1, 3} << true;
        QTest::newRow("third before the second") << 2 << 1 << QList<int>{0, 2, 1, 3} << true;
        QTest::newRow("onto its own place") << 1 << 1 << QList<int>{0, 1, 2, 3} << false;
        QTest::newRow("just after itself") << 1 << 2 << QList<int>{0, 1, 2, 3} << false;
    }

    void reorderByDropping()
    {
        QFETCH(int, from);
        QFETCH(int, destination);
        QFETCH(QList<int>, order);
        QFETCH(bool, changed);

        ZGDataManager project;
        const ItemList items = fill(project, {photo("a.png"), photo("b.png"), photo("c.png"), photo("d.png")});
        ZGFrameStrip strip(project);
        ZGFrameStripModel &model = *strip.stripModel();
        // The selection is placed on the dragged frame first so the test can check that it follows
        // the frame to its new row.
        strip.selectIndex(from);
        // Clearing the flag makes the later check reflect only the drop, not the filling of the
        // project.
        project.setProjectChanged(false);
        QSignalSpy moved(&strip, &ZGFrameStrip::framesMoved);

        // The model's mimeData returns a new object. The unique_ptr takes ownership so it is freed
        // however the test ends.
        std::unique_ptr<QMimeData> data(model.mimeData({model.index(from, 0)}));
        QVERIFY(model.canDropMimeData(data.get(), Qt::MoveAction, destination, 0, {}));
        QCOMPARE(model.dropMimeData(data.get(), Qt::MoveAction, destination, 0, {}), changed);

        // Both the project and the model are compared against the original item objects, so a drop
        // that reorders only one of them fails here.
        for (int row = 0; row < order.size(); ++row) {
            QCOMPARE(project.itemAtIndex(row), items[order[row]]);
            QCOMPARE(model.itemAtRow(row), items[order[row]]);
        }
        QCOMPARE(titles(model), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(project.projectChanged(), changed);
        QCOMPARE(moved.count(), changed ? 1 : 0);
        // The selection stays on the dragged frame.
        QCOMPARE(strip.selectedIndex(), std::optional<qint64>(order.indexOf(from)));
    }

    // Both strips share one project, yet rows dragged from one strip are refused by the other,
    // both when checking and when dropping.
    void rowsOfAnotherStripDoNotReorder()
    {
        ZGDataManager project;
        fill(project, {photo("a.png"), photo("b.png")});
        ZGFrameStrip strip(project);
        ZGFrameStrip other(project);
        std::unique_ptr<QMimeData> data(other.stripModel()->mimeData({other.model()->index(0, 0)}));
        QVERIFY(!strip.stripModel()->canDropMimeData(data.get(), Qt::MoveAction, 2, 0, {}));
        QVERIFY(!strip.stripModel()->dropMimeData(data.get(), Qt::MoveAction, 2, 0, {}));
        QCOMPARE(titles(*strip.stripModel()), (QStringList{"1", "2"}));
    }

    void dragOutWritesTheFilesFramesCameFrom()
    {
        ZGDataManager project;
        const QString gif = m_dir.filePath(QStringLiteral("cat.gif"));
        QVERIFY(ZGWriteTestGif(gif, {Qt::red, Qt::blue}, QSize(8, 8)));
        const QString plain = photo("plain.png");
        const QString movie = m_dir.filePath(QStringLiteral("my.clip.mov"));
        // Opening the file for writing creates it empty, so the movie path exists on disk even
        // though it holds no video.
        QFile(movie).open(QIODevice::WriteOnly);
        project.addItem(ZGImageBrowserItem::forFile(plain));
        project.addItem(ZGImageBrowserItem::forPictureOfFile(gif, 2, QImage(8, 8, QImage::Format_ARGB32)));
        // A dot in the movie's name gives the made-up path an "extension".
        project.addItem(ZGImageBrowserItem::forVideoSample(movie, 3, QImage(8, 8, QImage::Format_ARGB32)));
        // No file is written for this path, so dragging this frame offers no URL.
        project.addItem(ZGImageBrowserItem::forFile(m_dir.filePath(QStringLiteral("gone.png"))));
        ZGFrameStrip strip(project);
        ZGFrameStripModel &model = *strip.stripModel();

        // Each call builds fresh mime data for one row and keeps only its URL list.
        const auto urlsOf = [&](int row) {
            std::unique_ptr<QMimeData> data(model.mimeData({model.index(row, 0)}));
            return data->urls();
        };
        QCOMPARE(urlsOf(0), QList<QUrl>{QUrl::fromLocalFile(plain)});
        // A picture taken from a GIF, and a sample taken from a video, both offer the file they
        // came from rather than an extracted image.
        QCOMPARE(urlsOf(1), QList<QUrl>{QUrl::fromLocalFile(gif)});
        QCOMPARE(urlsOf(2), QList<QUrl>{QUrl::fromLocalFile(movie)});
        QVERIFY(urlsOf(3).isEmpty());
        // Dragging out copies: a file manager must not move the user's photos.
        QCOMPARE(model.supportedDragActions(), Qt::CopyAction);
    }

    void filesDroppedFromOutsideAreHandedOn()
    {
        ZGDataManager project;
        fill(project, {photo("a.png")});
        ZGFrameStrip strip(project);
        // At width 400 with one frame, the point used below lies in empty space past the only
        // cell.
        strip.resize(400, strip.height());
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QSignalSpy dropped(&strip, &ZGImageBrowserView::filesDropped);

        QMimeData data;
        const QList<QUrl> urls{QUrl::fromLocalFile(photo("x.png")), QUrl::fromLocalFile(photo("y.png"))};
        data.setUrls(urls);
        const QPoint at(300, 40);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip.viewport(), &enter);
        QVERIFY(enter.isAccepted());
        // Copy is chosen even though Move is offered, so files dragged in from outside are never
        // moved.
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip.viewport(), &drop);
        QCOMPARE(dropped.count(), 1);
        // The strip only forwards the URLs in its signal, in the order they were dropped.
        QCOMPARE(dropped.front().front().value<QList<QUrl>>(), urls);
        QCOMPARE(project.photoCount(), 1); // loading is the main window's business

        QMimeData text;
        text.setText(QStringLiteral("not a file"));
        QDragEnterEvent plain(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip.viewport(), &plain);
        // Mime data without URLs is rejected at drag-enter.
        QVERIFY(!plain.isAccepted());
    }

    void dropRowFollowsCellCentres()
    {
        ZGDataManager project;
        fill(project, {photo("a.png"), photo("b.png"), photo("c.png")});
        ZGFrameStrip strip(project);
        strip.resize(600, strip.height());
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        // The drop row is decided by which side of a cell's horizontal centre the point falls on.
        // One pixel left of the second cell's centre inserts before it (row 1), and one pixel
        // right inserts after it (row 2). A point past the last cell gives the row count, 3.
        const QRect second = strip.visualRect(strip.model()->index(1, 0));
        QCOMPARE(strip.dropRowAt(QPoint(second.center().x() - 1, 40)), 1);
        QCOMPARE(strip.dropRowAt(QPoint(second.center().x() + 1, 40)), 2);
        QCOMPARE(strip.dropRowAt(QPoint(590, 40)), 3);
    }

    void wheelScrollsByOneCell()
    {
        ZGDataManager project;
        QStringList paths;
        for (int i = 0; i < 20; ++i)
            paths.append(photo(QStringLiteral("w%1.png").arg(i)));
        fill(project, paths);
        ZGFrameStrip strip(project);
        // Twenty frames in a 420-wide strip leave a scroll range of more than three cells, so no
        // wheel step below is clamped at either end.
        strip.resize(420, strip.height());
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        // The pitch is measured as the distance between the first two cells, so it includes the
        // margin between them, and it must agree with what the strip reports.
        const int pitch = strip.visualRect(strip.model()->index(1, 0)).x() - strip.visualRect(strip.model()->index(0, 0)).x();
        QCOMPARE(pitch, strip.cellPitch());
        QScrollBar *bar = strip.horizontalScrollBar();
        QVERIFY(bar->maximum() > 3 * pitch);

        const auto turn = [&](int dy) {
            const QPointF at(100, 40);
            // Only the vertical angle delta is set, with a positive value for wheel-up. The
            // expected values show that a positive delta scrolls the strip one pitch to the right.
            QWheelEvent wheel(at, strip.viewport()->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(strip.viewport(), &wheel);
        };
        turn(120);
        QCOMPARE(bar->value(), pitch);
        turn(15); // a fine-grained wheel still moves one cell per event
        QCOMPARE(bar->value(), 2 * pitch);
        turn(-120);
        QCOMPARE(bar->value(), pitch);
        // The first cell now starts exactly one cell left of the view.
        QCOMPARE(strip.visualRect(strip.model()->index(1, 0)).x(), ZGImageBrowserView::kCellMargin);
    }

    void clickSelectsAndEmptySpaceKeepsTheSelection()
    {
        ZGDataManager project;
        fill(project, {photo("a.png"), photo("b.png")});
        ZGFrameStrip strip(project);
        strip.resize(600, strip.height());
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QSignalSpy changed(&strip, &ZGFrameStrip::selectionDidChange);

        // A click on the second cell's centre selects it and emits one change. The click at x =
        // 550 lies past both cells and keeps the selection.
        QTest::mouseClick(strip.viewport(), Qt::LeftButton, {}, strip.visualRect(strip.model()->index(1, 0)).center());
        QCOMPARE(strip.selectedIndex(), std::optional<qint64>(1));
        QCOMPARE(changed.count(), 1);
        QTest::mouseClick(strip.viewport(), Qt::LeftButton, {}, QPoint(550, 40));
        QCOMPARE(strip.selectedIndex(), std::optional<qint64>(1));

        strip.selectIndex(0);
        QCOMPARE(strip.selectedIndex(), std::optional<qint64>(0));
        // An index beyond the two frames clears the selection instead of keeping the old one.
        strip.selectIndex(7);
        QCOMPARE(strip.selectedIndex(), std::nullopt);

        QSignalSpy remove(&strip, &ZGFrameStrip::removeRequested);
        strip.setFocus();
        // The strip needs keyboard focus for Delete to reach it, and the key emits one removal
        // request.
        QTest::keyClick(&strip, Qt::Key_Delete);
        QCOMPARE(remove.count(), 1);
    }

    void framesWhosePicturesCanNoLongerBeReadAreMarked()
    {
        ZGDataManager project;
        fill(project, {photo("keep.png"), photo("gone.png"), photo("stays.png")});
        ZGFrameStrip strip(project);
        strip.resize(600, 160);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        ZGFrameStripModel &model = *strip.stripModel();
        // The mark is read through a custom role, which lets the test check it independently of
        // how it is painted.
        const auto missing = [&](int row) { return model.data(model.index(row, 0), ZGImageBrowserView::MissingRole).toBool(); };
        // Whether the warning badge shows in the upper part of the row's cell.
        const auto badgeShown = [&](int row) {
            const QImage shot = strip.viewport()->grab().toImage();
            const QRect cell = strip.visualRect(model.index(row, 0)).intersected(shot.rect());
            // Only the top half of the cell is scanned, and a pixel counts only when it is
            // strongly red with little green or blue. The dark-cyan fixture pictures never meet
            // that threshold, so any hit is the badge.
            for (int y = cell.top(); y < cell.top() + cell.height() / 2; ++y)
                for (int x = cell.left(); x <= cell.right(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    if (c.red() > 190 && c.green() < 80 && c.blue() < 80)
                        return true;
                }
            return false;
        };

        // The file goes away after loading and the picture is no longer at hand: the
        // next decode (here as the GIF writer asks, off the UI thread) fails.
        QVERIFY(QFile::remove(photo("gone.png")));
        // With the cache limited to one picture, the picture for row 1 is not kept in memory and
        // must be decoded again from the deleted file.
        project.setPictureCacheLimit(1);
        // The decode runs on a worker thread and returns a null picture. The mark reaches the
        // model later, which is why the checks below retry with QTRY.
        QVERIFY(QtConcurrent::run([&] { return project.cacheAtIndex(1).isNull(); }).result());
        QTRY_VERIFY(missing(1));
        QVERIFY(!missing(0) && !missing(2));
        const QString tip = model.data(model.index(1, 0), Qt::ToolTipRole).toString();
        // While the frame is marked, the tooltip names the file and says it can no longer be read.
        QVERIFY2(tip.contains("gone.png") && tip.contains("can no longer be read"), qPrintable(tip));
        QTRY_VERIFY(badgeShown(1));
        QVERIFY(!badgeShown(0));
        QCOMPARE(project.missingFrameCount(), 1);

        // Put back: readable again, the mark goes.
        photo("gone.png");
        // A successful decode is enough to clear the mark, and the tooltip goes back to the bare
        // file name.
        QVERIFY(!project.cacheAtIndex(1).isNull());
        QTRY_VERIFY(!missing(1));
        QTRY_VERIFY(!badgeShown(1));
        QCOMPARE(model.data(model.index(1, 0), Qt::ToolTipRole).toString(), QString("gone.png"));
    }

    void thumbnailsArriveInTheBackground()
    {
        const QString pdf = m_dir.filePath(QStringLiteral("doc.pdf"));
        {
            // The writer is scoped so the painter and writer finish the PDF before the project
            // reads it. The page is 200×100 points.
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QSizeF(200, 100), QPageSize::Point));
            QPainter painter(&writer);
            painter.fillRect(QRect(0, 0, 50, 50), Qt::red);
        }
        ZGDataManager project;
        project.addItem(ZGImageBrowserItem::forFile(photo("wide.png", QSize(800, 400))));
        // No file is written for big.gif. The item carries its own 600×1200 picture, so its
        // thumbnail cannot come from disk.
        project.addItem(ZGImageBrowserItem::forPictureOfFile(m_dir.filePath(QStringLiteral("big.gif")), 1,
                                                             ZGPhotoLikeImage(QSize(600, 1200), 3)));
        project.addItem(ZGImageBrowserItem::forFile(pdf));
        project.addItem(ZGImageBrowserItem::forFile(m_dir.filePath(QStringLiteral("missing.png"))));
        project.addItem(ZGImageBrowserItem::forFile(photo("small.png", QSize(20, 10))));
        ZGFrameStrip strip(project);
        ZGFrameStripModel &model = *strip.stripModel();
        // The spy counts dataChanged signals, which should fire at least once per row as
        // thumbnails finish.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        for (int row = 0; row < model.rowCount(); ++row) {
            // Asking never decodes on this thread: a placeholder until the picture is ready.
            QVERIFY(!model.data(model.index(row, 0), Qt::DecorationRole).isValid());
            QVERIFY(model.data(model.index(row, 0), ZGImageBrowserView::ThumbnailPendingRole).toBool());
        }
        const auto pending = [&] {
            for (int row = 0; row < model.rowCount(); ++row)
                if (model.data(model.index(row, 0), ZGImageBrowserView::ThumbnailPendingRole).toBool())
                    return true;
            return false;
        };
        // Thumbnails are produced off the UI thread, so the test waits up to 10 seconds for every
        // row to leave the pending state.
        QTRY_VERIFY_WITH_TIMEOUT(!pending(), 10000);
        QVERIFY(changed.count() >= model.rowCount());

        const auto sizeOf = [&](int row) { return model.data(model.index(row, 0), Qt::DecorationRole).value<QImage>().size(); };
        // The 800×400 photo is scaled down to 228×114, keeping its 2:1 ratio.
        QCOMPARE(sizeOf(0), QSize(228, 114));
        // A picture of a long GIF keeps only a preview, which its thumbnail is made of.
        constexpr int kPreview = ZGImageBrowserItem::kPreviewPixels;
        // The 1:2 picture is held only as a preview whose long side is `kPreview`, so its
        // thumbnail is half as wide as it is tall.
        QCOMPARE(sizeOf(1), QSize(kPreview / 2, kPreview));
        QCOMPARE(sizeOf(2), QSize(200, 100)); // a page at its own size, like a small photo
        QVERIFY(sizeOf(3).isEmpty()); // nothing readable: an empty cell
        // The 20×10 photo is not enlarged: its thumbnail keeps its own size.
        QCOMPARE(sizeOf(4), QSize(20, 10));
    }
};

ZG_TEST_MAIN(TestFrameStrip)
#include "tst_framestrip.moc"
