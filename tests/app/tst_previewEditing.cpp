/*
 * Exercises the preview's pointer, keyboard and drop handling on picture and text overlays through
 * real Qt events and then checks the overlay frames, angles, selection, cursor kinds and the
 * project-changed flag. Each test first calls makePreview, then adds overlays with addPicture or
 * addText, which need the preview to exist. The tests then drive input through drag, hover or
 * QTest calls and read results back through the preview, the overlays and RecordingDelegate. The
 * data and overlay managers are shared singletons, so init and cleanup empty them and clear the
 * changed flag between tests.
 */
#include "ZGTestMain.h"

#include "Model/ZGDataManager.h"
#include "Model/ZGProjectChanged.h"
#include "Overlays/ZGImage.h"
#include "Overlays/ZGOverlayGeometry.h"
#include "Overlays/ZGOverlayManager.h"
#include "Overlays/ZGText.h"
#include "Overlays/ZGTextInputView.h"
#include "Preview/ZGOverlaysView.h"
#include "Preview/ZGPreview.h"
#include "Preview/ZGPreviewCursors.h"
#include "Preview/ZGPreviewDelegate.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGraphicsProxyWidget>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtMath>
#include <memory>

// Presses and drags go straight to the preview (QTest::mousePress/mouseMove/
// mouseRelease on the widget). In Qt 6.4 QTest::mouseMove on a widget sends a move
// event only while QTest holds a button (after QTest::mousePress); without one it only
// sets the cursor position, which the offscreen platform does not turn into events.
// Hovering is therefore sent to the window (QTest::mouseMove on its QWindow), which
// also checks that the views on top of the preview let the pointer through.

Q_DECLARE_METATYPE(ZGCursorKind)

namespace {

// Delegate that only records what the preview hands on: each drop of URLs, each movie URL and the
// number of selection changes, so tests can check which callback fired and with what.
class RecordingDelegate : public ZGPreviewDelegate
{
public:
    void previewDidStopAnimation() override {}
    // Appends the whole list as one entry, so one drop shows up as dropped.size() == 1.
    void previewDragAndDropWithURLs(const QList<QUrl> &urls) override { dropped.append(urls); }
    void previewDragMovieWithURL(const QUrl &url) override { movies.append(url); }
    void previewTextSelectionChanged() override { ++selectionChanges; }
    void previewShowFrameAtIndex(qint64) override {}

    QList<QList<QUrl>> dropped;
    QList<QUrl> movies;
    int selectionChanges = 0;
};

// Writes a red ARGB32 picture of the given size as PNG into dir and returns its path; an existing
// file of that name is overwritten.
QString writePicture(const QDir &dir, const QString &name, QSize size)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QString path = dir.filePath(name);
    picture.save(path, "PNG");
    return path;
}

// Writes raw bytes to dir/name and returns the path; the QFile closes when it goes out of scope at
// return, so the bytes are on disk before the caller uses the path.
QString writeFile(const QDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// The start of an MP4 file: enough to be taken for a movie.
const QByteArray kMovieBytes = QByteArray::fromHex("00000018" "66747970" "6d703432" "00000000" "6d703432" "69736f6d");

} // namespace

// Qt test class: each private slot is a test, and a slot_data partner feeds it rows read with
// QFETCH.
class PreviewEditingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void resizePictureByHandle_data();
    void resizePictureByHandle();
    void resizeTextByHandle_data();
    void resizeTextByHandle();
    void rotationSnapsToAQuarterTurnAndLetsGo();
    void pressOnAHandleOfAnUnselectedOverlayLeavesIt();
    void doubleClickEditsTheTextInPlace_data();
    void doubleClickEditsTheTextInPlace();
    void deleteKeys_data();
    void deleteKeys();
    void selectionFromOutsideHandsTextOverToPicture();
    void newOverlaysGoOnTopSelected();
    void hoverCursors_data();
    void hoverCursors();
    void missingCursorPictureShowsTheArrow();
    void drops_data();
    void drops();

private:
    // A shown preview whose canvas has the given size; a preview of canvas + 200
    // points shows it at scale 1 with the canvas at (100, 100).
    void makePreview(QSizeF canvas, QSize preview);
    // Saves a picture of pictureSize as picture.png, places it at frame in canvas points and adds
    // it to the overlay manager.
    std::shared_ptr<ZGImage> addPicture(QSize pictureSize, const QRectF &frame);
    // Adds a text overlay reading "Hi" at frame in canvas points.
    std::shared_ptr<ZGText> addText(const QRectF &frame);
    // The preview point of a canvas point.
    [[nodiscard]] QPoint at(QPointF canvas) const;
    // Presses the left button at from, makes one move by the offset and releases there; one move
    // is enough because QTest holds the button between press and release.
    void drag(QPoint from, QPoint by);
    // Sends the move to the window rather than the widget, so it arrives as a real hover event.
    void hover(QPoint position);

    // Holds the pictures and files the tests write; a fresh directory is made per test object, not
    // per test.
    QTemporaryDir m_dir;
    std::unique_ptr<ZGPreview> m_preview;
    RecordingDelegate m_delegate;
};

// Empties the shared photo and overlay stores and the delegate's records so no test sees another's
// data or callbacks.
void PreviewEditingTest::init()
{
    ZGDataManager::dataManager().removeAllPhotos();
    ZGOverlayManager::overlayManager().removeAllOverlays();
    m_delegate = RecordingDelegate();
    // Starts each test with the project unchanged, so a later ZGProjectChanged() is true only if
    // the test's own input edited something.
    ZGSetProjectChanged(false);
}

void PreviewEditingTest::cleanup()
{
    // Destroys the preview before the overlays are removed.
    m_preview.reset();
    ZGOverlayManager::overlayManager().removeAllOverlays();
}

void PreviewEditingTest::makePreview(QSizeF canvas, QSize preview)
{
    // The canvas size goes into the data manager before the preview is built.
    ZGDataManager::dataManager().setFrameSize(canvas);
    m_preview = std::make_unique<ZGPreview>();
    m_preview->setDelegate(&m_delegate);
    m_preview->resize(preview);
    m_preview->show();
    m_preview->activateWindow();
    // Key and focus tests need the window active; the wait fails the check if activation never
    // comes.
    QVERIFY(QTest::qWaitForWindowActive(m_preview.get()));
    m_preview->setFocus();
}

std::shared_ptr<ZGImage> PreviewEditingTest::addPicture(QSize pictureSize, const QRectF &frame)
{
    auto image = std::make_shared<ZGImage>(writePicture(QDir(m_dir.path()), "picture.png", pictureSize));
    image->setFrame(frame);
    ZGOverlayManager::overlayManager().addOverlay(image);
    // Makes the overlays view recompute its preview frames so the new overlay is hit and drawn at
    // its frame.
    m_preview->overlaysView()->updatePreviewFrames();
    // Adding the overlay is set-up, not an edit under test.
    ZGSetProjectChanged(false);
    return image;
}

std::shared_ptr<ZGText> PreviewEditingTest::addText(const QRectF &frame)
{
    auto text = std::make_shared<ZGText>(QStringLiteral("Hi"), ZGDataManager::dataManager().frameSize());
    // The height follows the new text on the next turn of the event loop: let that pass.
    QCoreApplication::processEvents();
    text->setFrame(frame);
    ZGOverlayManager::overlayManager().addOverlay(text);
    m_preview->overlaysView()->updatePreviewFrames();
    // The overlays a test starts with are no edit of it.
    ZGSetProjectChanged(false);
    return text;
}

QPoint PreviewEditingTest::at(QPointF canvas) const
{
    // Maps canvas to preview points with the view's scale and the top-left of its render frame;
    // for a 400 x 300 canvas in a 600 x 500 preview the scale is 1 and canvas (250, 150) maps to
    // (350, 250). toPoint rounds to whole points.
    const ZGOverlaysView *view = m_preview->overlaysView();
    const QSizeF scale = view->scaleSize();
    return (view->renderFrame().topLeft() + QPointF(canvas.x() * scale.width(), canvas.y() * scale.height()))
        .toPoint();
}

void PreviewEditingTest::drag(QPoint from, QPoint by)
{
    QTest::mousePress(m_preview.get(), Qt::LeftButton, {}, from);
    QTest::mouseMove(m_preview.get(), from + by);
    QTest::mouseRelease(m_preview.get(), Qt::LeftButton, {}, from + by);
}

void PreviewEditingTest::hover(QPoint position)
{
    QTest::mouseMove(m_preview->windowHandle(), position);
}

void PreviewEditingTest::resizePictureByHandle_data()
{
    QTest::addColumn<QSizeF>("canvas");
    QTest::addColumn<QSize>("preview");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<QPointF>("handle");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QRectF>("expected");

    // A 2 : 1 frame matching the 200 x 100 picture, so a resize keeps that proportion.
    const QRectF wide(50, 50, 200, 100);
    // Dragging the bottom-right corner by (10, -30) gives 260 x 130: the frame keeps 2 : 1 and the
    // top-left corner stays at (50, 50).
    QTest::newRow("bottom right, mixed directions grow")
        << QSizeF(400, 300) << QSize(600, 500) << QSize(200, 100) << wide << QPointF(250, 150) << QPoint(10, -30)
        << QRectF(50, 50, 260, 130);
    // The bottom-left handle moves in by 5 on x and out by 5 on y; the expected frame grows to 210
    // x 105, its right edge stays at 250 and its top at 50.
    QTest::newRow("bottom left, inwards on both made to grow")
        << QSizeF(400, 300) << QSize(600, 500) << QSize(200, 100) << wide << QPointF(50, 150) << QPoint(5, 5)
        << QRectF(40, 50, 210, 105);
    // At scale 0.5 the screen offset (5, -15) is canvas (10, -30), so the result matches the first
    // row.
    QTest::newRow("half scale: screen points count twice")
        << QSizeF(800, 600) << QSize(432, 332) << QSize(200, 100) << wide << QPointF(250, 150) << QPoint(5, -15)
        << QRectF(50, 50, 260, 130);
    // A 12 x 12 picture dragged in by 3 would fall below ten; the frame stays as it was, and the
    // flag check below expects no change.
    QTest::newRow("below ten pixels stays")
        << QSizeF(400, 300) << QSize(600, 500) << QSize(50, 50) << QRectF(100, 100, 12, 12)
        << QPointF(112, 112) << QPoint(-3, -3) << QRectF(100, 100, 12, 12);
}

void PreviewEditingTest::resizePictureByHandle()
{
    QFETCH(QSizeF, canvas);
    QFETCH(QSize, preview);
    QFETCH(QSize, picture);
    QFETCH(QRectF, frame);
    QFETCH(QPointF, handle);
    QFETCH(QPoint, by);
    QFETCH(QRectF, expected);

    makePreview(canvas, preview);
    const auto image = addPicture(picture, frame);
    m_preview->selectOverlay(image);
    drag(at(handle), by);

    QCOMPARE(image->frame(), expected);
    // The resized picture stays the one being edited after the release.
    QCOMPARE(m_preview->editingOverlay(), image);
    // A drag that leaves the frame as it was edits nothing.
    QCOMPARE(ZGProjectChanged(), expected != frame);
}

void PreviewEditingTest::resizeTextByHandle_data()
{
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<QPointF>("handle");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QRectF>("expected");

    const QRectF small(100, 100, 12, 12);
    // Text has no ten-point floor: 12 - 3 gives 9 x 9.
    QTest::newRow("shrinks below ten") << small << QPointF(112, 112) << QPoint(-3, -3) << QRectF(100, 100, 9, 9);
    // Dragging in by 30 would go negative; the size stops at 4 x 4.
    QTest::newRow("never below four") << small << QPointF(112, 112) << QPoint(-30, -30) << QRectF(100, 100, 4, 4);
    // The bottom-middle handle at (160, 140) moves only the bottom edge: the x part of (25, 10) is
    // ignored and the height goes from 40 to 50.
    QTest::newRow("bottom middle keeps the width")
        << QRectF(100, 100, 120, 40) << QPointF(160, 140) << QPoint(25, 10) << QRectF(100, 100, 120, 50);
    // Unlike pictures, text is not held to its proportion: (-10, 5) moves the top-left to (90,
    // 105) and the bottom-right stays at (220, 140), giving 130 x 35.
    QTest::newRow("top left keeps the bottom right")
        << QRectF(100, 100, 120, 40) << QPointF(100, 100) << QPoint(-10, 5) << QRectF(90, 105, 130, 35);
}

void PreviewEditingTest::resizeTextByHandle()
{
    QFETCH(QRectF, frame);
    QFETCH(QPointF, handle);
    QFETCH(QPoint, by);
    QFETCH(QRectF, expected);

    makePreview(QSizeF(400, 300), QSize(600, 500));
    const auto text = addText(frame);
    m_preview->selectOverlay(text);
    drag(at(handle), by);

    QCOMPARE(text->frame(), expected);
    // A resize drag must not start editing the text.
    QVERIFY(!text->isEditing());
}

void PreviewEditingTest::rotationSnapsToAQuarterTurnAndLetsGo()
{
    makePreview(QSizeF(400, 300), QSize(600, 500));
    const auto image = addPicture(QSize(50, 50), QRectF(150, 100, 100, 100));
    m_preview->selectOverlay(image);
    // The rotate handle stands 24 points above the top middle.
    const QPoint handle = at(QPointF(200, 76));
    // Centre of the 100 x 100 frame; radius is the on-screen distance from the handle to it, 74
    // points at scale 1.
    const QPointF centre = at(QPointF(200, 150));
    const double radius = centre.y() - handle.y();

    QTest::mousePress(m_preview.get(), Qt::LeftButton, {}, handle);
    // Turning clockwise in small steps: the pointer direction measured from straight
    // down towards the right starts at pi (straight up).
    QList<double> angles;
    // Fifty moves of 0.05 radians each cover 2.5 radians. Step n turns the pointer n × 0.05
    // clockwise, so step 27 points about 1.35 from up and step 28 about 1.40, inside the 0.2
    // window around a quarter turn.
    for (int step = 1; step <= 50; ++step) {
        const double direction = M_PI - 0.05 * step;
        // sin gives x and cos gives y, so direction pi is (0, -radius), straight up from the
        // centre, and y grows downward on screen.
        const QPointF pointer = centre + QPointF(radius * std::sin(direction), radius * std::cos(direction));
        QTest::mouseMove(m_preview.get(), pointer.toPoint());
        // Records the angle after every move so the snapping can be found afterwards.
        angles.append(image->angle());
    }
    QTest::mouseRelease(m_preview.get(), Qt::LeftButton, {}, handle);

    // Finds the first move whose angle is exactly a quarter turn; snap > 0 also keeps snap - 1 a
    // valid index.
    const qsizetype snap = angles.indexOf(M_PI / 2);
    QVERIFY2(snap > 0, "never snapped to a quarter turn");
    // Free before, about 1.37 when snapping (within 0.2 of a quarter turn).
    QVERIFY(angles.at(snap - 1) < M_PI / 2 - 0.15);
    QVERIFY(std::abs(angles.at(snap - 1) - 1.35) < 0.1);
    // Held while the pointer turns less than 0.2 from where it snapped...
    QCOMPARE(angles.at(snap + 1), M_PI / 2);
    QCOMPARE(angles.at(snap + 2), M_PI / 2);
    // ...and let go after.
    QVERIFY(angles.at(snap + 4) > M_PI / 2 + 0.2);
    QVERIFY(angles.at(snap + 4) < M_PI / 2 + 0.35);
    QVERIFY(ZGProjectChanged());
}

void PreviewEditingTest::pressOnAHandleOfAnUnselectedOverlayLeavesIt()
{
    makePreview(QSizeF(400, 300), QSize(600, 500));
    const QRectF frame(50, 50, 200, 100);
    const auto image = addPicture(QSize(200, 100), frame);

    // Inside the frame, on the bottom-right handle's place.
    drag(at(frame.bottomRight() - QPointF(2, 2)), QPoint(20, 20));
    QCOMPARE(m_preview->editingOverlay(), nullptr);
    QCOMPARE(image->frame(), frame);
    // No selection callback went to the delegate for that press.
    QCOMPARE(m_delegate.selectionChanges, 0);
    QVERIFY(!ZGProjectChanged());

    // A press on the body selects it and grabs it.
    const QPoint inside = at(QPointF(100, 80));
    QTest::mousePress(m_preview.get(), Qt::LeftButton, {}, inside);
    QCOMPARE(m_preview->editingOverlay(), image);
    QVERIFY(image->isSelected());
    QCOMPARE(m_delegate.selectionChanges, 1);
    // The cursor closes while the body is held and opens again after release.
    QCOMPARE(m_preview->currentCursorKind(), ZGCursorKind::ClosedHand);
    QTest::mouseMove(m_preview.get(), inside + QPoint(7, -3));
    QTest::mouseRelease(m_preview.get(), Qt::LeftButton, {}, inside + QPoint(7, -3));
    // The body drag moves the frame by the same (7, -3) at scale 1.
    QCOMPARE(image->frame(), frame.translated(7, -3));
    QCOMPARE(m_preview->currentCursorKind(), ZGCursorKind::OpenHand);
    QVERIFY(ZGProjectChanged());
}

void PreviewEditingTest::doubleClickEditsTheTextInPlace_data()
{
    QTest::addColumn<QSizeF>("canvas");
    QTest::addColumn<QSize>("preview");
    QTest::newRow("scale 1") << QSizeF(400, 300) << QSize(600, 500);
    // 800 x 600 in 432 x 332 shows the canvas at half size, so the editor must take the preview's
    // scale.
    QTest::newRow("scale 0.5") << QSizeF(800, 600) << QSize(432, 332);
}

void PreviewEditingTest::doubleClickEditsTheTextInPlace()
{
    QFETCH(QSizeF, canvas);
    QFETCH(QSize, preview);

    makePreview(canvas, preview);
    const QRectF frame(60, 40, 160, 60);
    const auto text = addText(frame);
    // The turn is set after the text is added, so the view's frames are recomputed again.
    text->setAngle(0.3);
    m_preview->overlaysView()->updatePreviewFrames();

    const QPoint inside = at(frame.center());
    // The first click selects the text; the double click then opens the in-place editor.
    QTest::mouseClick(m_preview.get(), Qt::LeftButton, {}, inside);
    QCOMPARE(m_preview->editingTextOverlay(), text.get());
    QTest::mouseDClick(m_preview.get(), Qt::LeftButton, {}, inside);
    QTest::mouseRelease(m_preview.get(), Qt::LeftButton, {}, inside);

    ZGTextInputView *editor = m_preview->textInputView();
    QVERIFY(editor);
    QVERIFY(text->isEditing());
    // While it is edited, the text shows as editing and not as selected.
    QVERIFY(!text->isSelected());
    // The editor covers the canvas at the preview's scale and sits on the text.
    const ZGOverlaysView *overlays = m_preview->overlaysView();
    QCOMPARE(editor->geometry(), overlays->renderFrame().toRect());
    QCOMPARE(editor->scale(), overlays->scaleSize());
    QGraphicsProxyWidget *proxy = editor->editingView()->graphicsProxyWidget();
    // Maps the centre of the proxy's bounds from item to scene, to the editor and then to the
    // preview, so it can be compared with where the frame centre shows.
    const QPointF centreOnScreen = editor->mapTo(m_preview.get(), editor->mapFromScene(proxy->mapToScene(
                                                                      proxy->boundingRect().center())));
    QVERIFY((centreOnScreen - QPointF(at(frame.center()))).manhattanLength() < 2);
    // QGraphicsItem rotation is in degrees, while the overlay angle 0.3 is in radians.
    QCOMPARE(proxy->rotation(), qRadiansToDegrees(0.3));

    // All the text is selected: typing replaces it.
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClicks(focus, "Hey");
    QCOMPARE(text->string(), QStringLiteral("Hey"));
    QVERIFY(m_preview->editingOverlay());

    // A press outside ends the editing and the selection.
    QTest::mouseClick(m_preview->windowHandle(), Qt::LeftButton, {}, at(QPointF(5, 5)));
    QVERIFY(!m_preview->textInputView());
    QVERIFY(!text->isEditing());
    QCOMPARE(m_preview->editingOverlay(), nullptr);
    QCOMPARE(text->string(), QStringLiteral("Hey"));
    // Lets queued events run before cleanup destroys the preview.
    QTest::qWait(0);
}

void PreviewEditingTest::deleteKeys_data()
{
    QTest::addColumn<bool>("isText");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("deleted");
    // Qt::Key_Backspace is the key labelled Delete here and Qt::Key_Delete is Forward Delete; both
    // remove the selected overlay.
    QTest::newRow("picture, Delete") << false << int(Qt::Key_Backspace) << true;
    QTest::newRow("picture, Forward Delete") << false << int(Qt::Key_Delete) << true;
    QTest::newRow("text, Delete") << true << int(Qt::Key_Backspace) << true;
    QTest::newRow("text, Forward Delete") << true << int(Qt::Key_Delete) << true;
    // A letter removes nothing and must leave the project unchanged.
    QTest::newRow("picture, a letter") << false << int(Qt::Key_A) << false;
    QTest::newRow("text, a letter") << true << int(Qt::Key_A) << false;
}

void PreviewEditingTest::deleteKeys()
{
    QFETCH(bool, isText);
    QFETCH(int, key);
    QFETCH(bool, deleted);

    makePreview(QSizeF(400, 300), QSize(600, 500));
    const QRectF frame(50, 50, 200, 100);
    const std::shared_ptr<ZGOverlay> overlay
        = isText ? std::shared_ptr<ZGOverlay>(addText(frame)) : addPicture(QSize(200, 100), frame);
    QTest::mouseClick(m_preview.get(), Qt::LeftButton, {}, at(frame.center()));
    QCOMPARE(m_preview->editingOverlay(), overlay);
    // A text selected with the pointer hands the keys to the overlay view.
    QWidget *focus = m_preview->window()->focusWidget();
    // A picture leaves focus on the preview itself, while a selected text moves it to the overlays
    // view.
    QCOMPARE(focus, isText ? static_cast<QWidget *>(m_preview->overlaysView()) : m_preview.get());

    // The int column is cast back to Qt::Key for keyClick.
    QTest::keyClick(focus, Qt::Key(key));
    QCOMPARE(ZGOverlayManager::overlayManager().overlayCount(), deleted ? 0 : 1);
    QCOMPARE(m_preview->editingOverlay() == nullptr, deleted);
    QCOMPARE(ZGProjectChanged(), deleted);
}

void PreviewEditingTest::selectionFromOutsideHandsTextOverToPicture()
{
    makePreview(QSizeF(400, 300), QSize(600, 500));
    const auto image = addPicture(QSize(200, 100), QRectF(50, 50, 200, 100));
    const auto text = addText(QRectF(200, 200, 150, 50));
    m_preview->selectOverlay(text);
    m_preview->beginEditText(*text);
    QVERIFY(text->isEditing());

    // Selecting a picture from outside the pointer path must end the text's editing and selection
    // and remove the editor.
    m_preview->selectOverlay(image);
    QCOMPARE(m_preview->editingTextOverlay(), nullptr);
    QVERIFY(!m_preview->editingText());
    QVERIFY(!text->isEditing());
    QVERIFY(!text->isSelected());
    QVERIFY(!m_preview->textInputView());

    // Same bottom-right drag as the first resize row, now on the picture; the text frame must not
    // move.
    drag(at(QPointF(250, 150)), QPoint(10, -30));
    QCOMPARE(image->frame(), QRectF(50, 50, 260, 130));
    QCOMPARE(text->frame(), QRectF(200, 200, 150, 50));
}

void PreviewEditingTest::newOverlaysGoOnTopSelected()
{
    makePreview(QSizeF(400, 300), QSize(600, 500));
    const auto edited = addText(QRectF(20, 20, 100, 40));
    m_preview->selectOverlay(edited);
    m_preview->beginEditText(*edited);

    // A new text ends the editing of the other one.
    m_preview->createNewText();
    const ZGOverlayManager &list = ZGOverlayManager::overlayManager();
    // A new overlay lands at index 0 and becomes the one being edited.
    QCOMPARE(m_preview->editingOverlay(), list.overlayAtIndex(0));
    QVERIFY(m_preview->editingTextOverlay() != edited.get());
    // The new text starts with some text rather than being empty.
    QVERIFY(!m_preview->editingTextOverlay()->string().isEmpty());
    QVERIFY(!edited->isEditing());
    QVERIFY(!m_preview->textInputView());

    // A sticker is at most half the canvas, centred, without rounding.
    m_preview->addStickerWithPath(writePicture(QDir(m_dir.path()), "wide.png", QSize(800, 100)));
    QCOMPARE(m_preview->editingOverlay(), list.overlayAtIndex(0));
    // 800 x 100 scaled to half of the 400-point width is 200 x 25; centred that is x = (400 - 200)
    // / 2 = 100 and y = (300 - 25) / 2 = 137.5.
    QCOMPARE(m_preview->editingOverlay()->frame(), QRectF(100, 137.5, 200, 25));

    // A picture that cannot be read is still added, unsized.
    m_preview->addStickerWithPath(writeFile(QDir(m_dir.path()), "broken.png", "not a picture"));
    // Four overlays: the edited text, the new text, the sticker and the unreadable one.
    QCOMPARE(list.overlayCount(), 4);
    QCOMPARE(m_preview->editingOverlay(), list.overlayAtIndex(0));
    QCOMPARE(m_preview->editingOverlay()->frame(), QRectF());

    m_preview->deleteAllOverlays();
    QCOMPARE(list.overlayCount(), 0);
    QCOMPARE(m_preview->editingOverlay(), nullptr);
    // Creating and deleting overlays through the preview marks the project changed.
    QVERIFY(ZGProjectChanged());
}

void PreviewEditingTest::hoverCursors_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<ZGCursorKind>("cursor");

    // The overlay's frame is (100, 100, 200, 100).
    QTest::newRow("outside") << 0.0 << QPointF(20, 20) << ZGCursorKind::Arrow;
    QTest::newRow("inside") << 0.0 << QPointF(150, 130) << ZGCursorKind::OpenHand;
    QTest::newRow("bottom middle") << 0.0 << QPointF(200, 200) << ZGCursorKind::ResizeUpDown;
    QTest::newRow("right middle") << 0.0 << QPointF(300, 150) << ZGCursorKind::ResizeLeftRight;
    QTest::newRow("bottom right") << 0.0 << QPointF(300, 200) << ZGCursorKind::ResizeTopLeftToBottomRight;
    QTest::newRow("bottom left") << 0.0 << QPointF(100, 200) << ZGCursorKind::ResizeTopRightToBottomLeft;
    // The rotate handle sits 24 points above the top middle, (200, 100).
    QTest::newRow("rotate handle") << 0.0 << QPointF(200, 76) << ZGCursorKind::Rotate;
    // After a quarter turn the right-middle handle lies on a horizontal edge, so it resizes up and
    // down.
    QTest::newRow("right middle turned a quarter") << M_PI / 2 << QPointF(300, 150) << ZGCursorKind::ResizeUpDown;
}

void PreviewEditingTest::hoverCursors()
{
    QFETCH(double, angle);
    QFETCH(QPointF, point);
    QFETCH(ZGCursorKind, cursor);

    makePreview(QSizeF(400, 300), QSize(600, 500));
    const auto image = addPicture(QSize(200, 100), QRectF(100, 100, 200, 100));
    image->setAngle(angle);
    m_preview->selectOverlay(image);
    // Where the point of the unturned overlay shows once the overlay turns.
    const QPointF onScreen = ZGConvertPoint(point, image->frame().center(), -angle);
    hover(at(onScreen));
    QCOMPARE(m_preview->currentCursorKind(), cursor);
}

void PreviewEditingTest::missingCursorPictureShowsTheArrow()
{
    // Built without a directory, the set uses the cursor pictures it comes with.
    const ZGPreviewCursors shipped;
    QCOMPARE(shipped.shownKind(ZGCursorKind::Rotate), ZGCursorKind::Rotate);
    const QCursor rotate = shipped.cursor(ZGCursorKind::Rotate);
    QCOMPARE(rotate.shape(), Qt::BitmapCursor);
    // The rotate cursor's hot spot is the centre of its picture.
    QCOMPARE(rotate.hotSpot(), QPoint(rotate.pixmap().width() / 2, rotate.pixmap().height() / 2));
    QCOMPARE(shipped.shownKind(ZGCursorKind::ResizeTopLeftToBottomRight), ZGCursorKind::ResizeTopLeftToBottomRight);

    // The empty temporary directory has no cursor pictures: Rotate falls back to the arrow, while
    // OpenHand keeps its own kind.
    const ZGPreviewCursors none(m_dir.path());
    QCOMPARE(none.shownKind(ZGCursorKind::Rotate), ZGCursorKind::Arrow);
    QCOMPARE(none.cursor(ZGCursorKind::Rotate).shape(), Qt::ArrowCursor);
    QCOMPARE(none.shownKind(ZGCursorKind::OpenHand), ZGCursorKind::OpenHand);
}

void PreviewEditingTest::drops_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("movie");
    QTest::addColumn<QStringList>("pictures");

    // A folder or a plain text file alone is refused at drag enter.
    QTest::newRow("folder") << QStringList{"folder"} << false << QString() << QStringList();
    QTest::newRow("text file") << QStringList{"notes.txt"} << false << QString() << QStringList();
    // When a movie is among the files, only the movie goes to the delegate and no picture list is
    // sent.
    QTest::newRow("picture and movie") << QStringList{"photo.png", "clip.mp4"} << true << "clip.mp4"
                                       << QStringList();
    // With at least one picture, every dropped file is passed on in drop order, non-pictures
    // included.
    QTest::newRow("pictures in order, others passed on")
        << QStringList{"photo.png", "notes.txt", "second.png"} << true << QString()
        << QStringList{"photo.png", "notes.txt", "second.png"};
}

void PreviewEditingTest::drops()
{
    QFETCH(QStringList, files);
    QFETCH(bool, accepted);
    QFETCH(QString, movie);
    QFETCH(QStringList, pictures);

    makePreview(QSizeF(400, 300), QSize(600, 500));
    const QDir dir(m_dir.path());
    dir.mkpath("folder");
    // All the files are written for every row, so each row picks from the same set.
    writePicture(dir, "photo.png", QSize(8, 8));
    writePicture(dir, "second.png", QSize(8, 8));
    writeFile(dir, "notes.txt", "plain words\n");
    writeFile(dir, "clip.mp4", kMovieBytes);

    QList<QUrl> urls;
    for (const QString &file : files)
        urls.append(QUrl::fromLocalFile(dir.filePath(file)));
    QMimeData data;
    data.setUrls(urls);
    // The centre of the 600 x 500 preview, inside the canvas.
    const QPoint position(300, 250);

    QDragEnterEvent enter(position, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_preview.get(), &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    // A refused enter ends the row; no drop would follow it.
    if (!accepted)
        return;
    // The preview picks the copy action out of the offered copy and move.
    QCOMPARE(enter.dropAction(), Qt::CopyAction);

    QDropEvent drop(position, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_preview.get(), &drop);
    QVERIFY(drop.isAccepted());
    if (movie.isEmpty()) {
        QVERIFY(m_delegate.movies.isEmpty());
        // One drop gives one recorded list.
        QCOMPARE(m_delegate.dropped.size(), 1);
        QList<QUrl> expected;
        for (const QString &file : pictures)
            expected.append(QUrl::fromLocalFile(dir.filePath(file)));
        QCOMPARE(m_delegate.dropped.first(), expected);
    } else {
        QVERIFY(m_delegate.dropped.isEmpty());
        QCOMPARE(m_delegate.movies, QList<QUrl>{QUrl::fromLocalFile(dir.filePath(movie))});
    }
}

ZG_TEST_MAIN(PreviewEditingTest)
#include "tst_previewEditing.moc"
