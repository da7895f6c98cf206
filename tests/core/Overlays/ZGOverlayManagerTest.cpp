/*
 * Tests the overlay manager: its list order, queries by kind, hit-testing of text overlays, and
 * dropping cached pictures when overlays are removed. It also covers the signals and
 * project-changed flag raised by edits to listed overlays, and the base overlay's defaults and
 * preview space. FakeText is a text-kind overlay picked wherever its frame contains the point, and
 * CountingDelegate counts overlaysChanged calls. The fixture attaches the delegate to a fresh
 * manager and writes 4x4 solid pictures into a temporary directory. cachedColour reads pixel (0,
 * 0) of the shared cache's picture for a path, so rewriting a file in a new colour shows whether
 * the cache still holds the old copy.
 */
#include "Model/ZGCacheManager.h"
#include "Model/ZGProjectChanged.h"
#include "Overlays/ZGImage.h"
#include "Overlays/ZGOverlayManager.h"
#include "ZGTestFixtures.h"

#include <QTemporaryDir>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace {

// Stands in for a text overlay: picked where its frame is.
class FakeText : public ZGOverlay
{
public:
    [[nodiscard]] ZGOverlayKind kind() const override { return ZGOverlayKind::Text; }
    [[nodiscard]] bool containsPoint(QPointF point) const override { return frame().contains(point); }
};

class CountingDelegate : public ZGOverlayManagerDelegate
{
public:
    void overlaysChanged() override { ++calls; }
    int calls = 0;
};

class ZGOverlayManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        manager.setDelegate(&delegate);
    }

    // A picture file whose colour tells whether the cache still holds the old one.
    QString picture(const QString &name, const QColor &colour)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(ZGWriteSolidImage(path, QSize(4, 4), colour));
        return path;
    }

    static QColor cachedColour(const QString &path)
    {
        return ZGCacheManager::cacheManager().imageWithPath(path).pixelColor(0, 0);
    }

    QTemporaryDir dir;
    CountingDelegate delegate;
    ZGOverlayManager manager;
};

TEST_F(ZGOverlayManagerTest, AddsOnTopAndMovesUpAndDown)
{
    auto a = std::make_shared<FakeText>();
    auto b = std::make_shared<FakeText>();
    auto c = std::make_shared<FakeText>();
    manager.addOverlay(a);
    manager.addOverlay(b);
    // New overlays go to the front: adding a and then b gives {b, a}, with one delegate call for
    // each add.
    EXPECT_EQ(manager.overlays(), (QList<std::shared_ptr<ZGOverlay>>{b, a}));
    EXPECT_EQ(delegate.calls, 2);

    // Moving up goes toward the front. Moving the front overlay up, the back one down, an unlisted
    // one or null leaves the order as it was.
    manager.upOverlay(a.get());
    EXPECT_EQ(manager.overlays(), (QList<std::shared_ptr<ZGOverlay>>{a, b}));
    manager.upOverlay(a.get());
    manager.downOverlay(b.get());
    manager.upOverlay(c.get());
    manager.downOverlay(nullptr);
    EXPECT_EQ(manager.overlays(), (QList<std::shared_ptr<ZGOverlay>>{a, b}));
    manager.downOverlay(a.get());
    EXPECT_EQ(manager.overlays(), (QList<std::shared_ptr<ZGOverlay>>{b, a}));
    EXPECT_EQ(delegate.calls, 2) << "reordering is not announced";

    EXPECT_EQ(manager.overlayCount(), 2);
    EXPECT_EQ(manager.overlayAtIndex(0), b);
    EXPECT_EQ(manager.overlayAtIndex(-1), nullptr);
    EXPECT_EQ(manager.overlayAtIndex(2), nullptr);
    EXPECT_EQ(manager.indexOfOverlay(a.get()), 1);
    // An unlisted overlay's index is the largest qint64, while positions out of range give null.
    EXPECT_EQ(manager.indexOfOverlay(c.get()), std::numeric_limits<qint64>::max());

    // Listing the same overlay twice would draw it twice and break its index.
    manager.addOverlay(a);
    manager.addOverlay(nullptr);
    // Re-adding a listed overlay and adding null both leave the count at 2.
    EXPECT_EQ(manager.overlayCount(), 2);
}

TEST_F(ZGOverlayManagerTest, SortsKindsAndPicksTheLastTextUnderThePoint)
{
    auto lower = std::make_shared<FakeText>();
    lower->setFrame(QRectF(0, 0, 100, 100));
    auto upper = std::make_shared<FakeText>();
    upper->setFrame(QRectF(50, 50, 100, 100));
    auto image = std::make_shared<ZGImage>(dir.filePath("none.png"));
    image->setFrame(QRectF(0, 0, 500, 500));
    manager.addOverlay(lower);
    manager.addOverlay(image);
    manager.addOverlay(upper);

    // texts() and images() filter by kind and keep list order; upper was added last, so it comes
    // first.
    EXPECT_EQ(manager.texts(), (QList<std::shared_ptr<ZGOverlay>>{upper, lower}));
    EXPECT_EQ(manager.textCount(), 2);
    EXPECT_EQ(manager.images(), (QList<std::shared_ptr<ZGOverlay>>{image}));
    EXPECT_EQ(manager.imageCount(), 1);
    // The search runs from the last text in the list (the lowest) upward.
    EXPECT_EQ(manager.selectTextAtPoint(QPointF(75, 75)), lower);
    // (120, 120) lies only in upper's frame.
    EXPECT_EQ(manager.selectTextAtPoint(QPointF(120, 120)), upper);
    EXPECT_EQ(manager.selectTextAtPoint(QPointF(300, 300)), nullptr) << "pictures are not picked";
}

TEST_F(ZGOverlayManagerTest, RemovingTheLastPictureOverlayDropsItsCachedPicture)
{
    const QString red = picture("red.png", Qt::red);
    const QString green = picture("green.png", Qt::green);
    auto first = std::make_shared<ZGImage>(red);
    auto second = std::make_shared<ZGImage>(green);
    auto text = std::make_shared<FakeText>();
    manager.addOverlay(first);
    manager.addOverlay(second);
    manager.addOverlay(text);
    // These first reads find each picture in the shared cache with its original colour.
    EXPECT_EQ(cachedColour(red), QColor(Qt::red));
    EXPECT_EQ(cachedColour(green), QColor(Qt::green));
    // Rewritten files show whether the cache still holds the old pictures.
    picture("red.png", Qt::blue);
    picture("green.png", Qt::blue);

    // Removing first keeps red's entry, because second, another picture overlay, is still listed.
    manager.removeOverlay(first.get());
    EXPECT_EQ(cachedColour(red), QColor(Qt::red)) << "kept while a picture overlay remains";
    manager.removeOverlay(text.get());
    // Removing second, the last picture overlay, drops green's entry, while red's entry stays
    // although its overlay went earlier.
    manager.removeOverlay(second.get());
    EXPECT_EQ(cachedColour(green), QColor(Qt::blue)) << "dropped with the last picture overlay";
    EXPECT_EQ(cachedColour(red), QColor(Qt::red)) << "other entries stay";
    // Three adds and three removals make six delegate calls.
    EXPECT_EQ(delegate.calls, 6);

    // second is no longer listed here.
    manager.removeOverlay(second.get());
    EXPECT_EQ(delegate.calls, 6) << "removing an overlay not listed changes nothing";
}

TEST_F(ZGOverlayManagerTest, RemovingAllEmptiesTheWholeCache)
{
    const QString red = picture("red.png", Qt::red);
    // The cache entry comes from cachedColour alone; the text overlay gives removeAllOverlays
    // something to remove.
    manager.addOverlay(std::make_shared<FakeText>());
    EXPECT_EQ(cachedColour(red), QColor(Qt::red));
    picture("red.png", Qt::blue);
    manager.removeAllOverlays();
    EXPECT_EQ(manager.overlayCount(), 0);
    // The whole cache was emptied, so the rewritten blue file is loaded afresh.
    EXPECT_EQ(cachedColour(red), QColor(Qt::blue));
    // One call comes from the add and one from removing all.
    EXPECT_EQ(delegate.calls, 2);
    // overlayManager() returns the same instance each time.
    EXPECT_EQ(&ZGOverlayManager::overlayManager(), &ZGOverlayManager::overlayManager());
}

TEST(ZGOverlay, DefaultsAndPreviewSpace)
{
    FakeText overlay;
    EXPECT_EQ(overlay.start(), 1);
    EXPECT_EQ(overlay.end(), std::numeric_limits<qint64>::max());
    EXPECT_DOUBLE_EQ(overlay.opacity(), 1.0);
    EXPECT_FALSE(overlay.isShadowEnabled());
    ASSERT_NE(overlay.shadow(), nullptr);
    EXPECT_EQ(*overlay.shadow(), ZGShadow());
    EXPECT_TRUE(overlay.tracker().hasRotateNode());
    EXPECT_EQ(overlay.tracker().rotateRootNode(), ZGTracker::TopMiddle);
    // With start 1 and the largest end, every index short of that end shows, including 0.
    EXPECT_TRUE(overlay.shouldShowInFrameAtIndex(0));
    EXPECT_TRUE(overlay.shouldShowInFrameAtIndex(10000));
    overlay.setStart(3);
    overlay.setEnd(5);
    EXPECT_FALSE(overlay.shouldShowInFrameAtIndex(1));
    EXPECT_TRUE(overlay.shouldShowInFrameAtIndex(4));

    overlay.setFrame(QRectF(100, 60, 80, 40));
    // Scaling (100, 60, 80, 40) by 0.5 across and 0.25 down gives (50, 15, 40, 10), and the
    // tracker takes the same frame.
    overlay.updatePreviewFrameWithScale(QSizeF(0.5, 0.25));
    EXPECT_EQ(overlay.previewFrame(), QRectF(50, 15, 40, 10));
    EXPECT_EQ(overlay.tracker().frame(), overlay.previewFrame());

    // Points are un-turned about the preview rectangle's centre (70, 20).
    overlay.setAngle(M_PI / 2);
    // (80, 20) lies 10 right of the preview centre, and undoing a quarter turn brings it 10 above,
    // to (70, 10).
    const QPointF p = overlay.convertPoint(QPointF(80, 20));
    EXPECT_NEAR(p.x(), 70, 1e-12);
    EXPECT_NEAR(p.y(), 10, 1e-12);

    overlay.setAngle(0);
    // At angle 0, re-centring leaves the frame unchanged whatever centre is given.
    overlay.updateRotateCenter(QPointF(3, 4));
    EXPECT_EQ(overlay.frame(), QRectF(100, 60, 80, 40));
}

} // namespace

// A listed overlay's own setters announce it through the list and mark the project
// changed; a removed overlay tells no one any more, and the selection goes with it.
TEST_F(ZGOverlayManagerTest, ListedOverlaysAnnounceTheirEdits)
{
    auto a = std::make_shared<FakeText>();
    auto b = std::make_shared<FakeText>();
    QList<ZGOverlay *> changed;
    QStringList list;
    QList<ZGOverlay *> selections;
    QObject::connect(&manager, &ZGOverlayManager::overlayChanged, [&](ZGOverlay *o) { changed << o; });
    QObject::connect(&manager, &ZGOverlayManager::overlaysChanged, [&] { list << "list"; });
    QObject::connect(&manager, &ZGOverlayManager::selectionChanged, [&](ZGOverlay *o) { selections << o; });
    manager.addOverlay(a);
    manager.addOverlay(b);
    manager.downOverlay(b.get());
    // The overlaysChanged signal fires for the move as well as for the two adds, whereas the first
    // test shows that the delegate is not called on reordering.
    EXPECT_EQ(list.size(), 3);

    // Each edit runs twice. The first changes a value and must emit overlayChanged once, for a,
    // and set the project changed flag; the second repeats the value and must emit nothing.
    const std::vector<std::pair<const char *, std::function<void()>>> edits{
        {"frame", [&] { a->setFrame(QRectF(1, 2, 3, 4)); }}, {"angle", [&] { a->setAngle(0.5); }},
        {"opacity", [&] { a->setOpacity(0.5); }},           {"start", [&] { a->setStart(2); }},
        {"end", [&] { a->setEnd(3); }},                     {"shadow", [&] { a->setShadowEnabled(true); }},
    };
    for (const auto &[name, edit] : edits) {
        changed.clear();
        // The flag is cleared first so that each edit shows it sets the flag again.
        ZGSetProjectChanged(false);
        edit();
        EXPECT_EQ(changed, QList<ZGOverlay *>{a.get()}) << name;
        EXPECT_TRUE(ZGProjectChanged()) << name;
        changed.clear();
        edit(); // the same value again
        EXPECT_TRUE(changed.isEmpty()) << name;
    }
    a->setSelected(false);
    EXPECT_TRUE(changed.isEmpty()); // selection is no edit

    // Selecting through the manager marks a selected and emits selectionChanged with a; removing a
    // then emits it again with null and clears a's flag.
    manager.setSelectedOverlay(a);
    EXPECT_TRUE(a->isSelected());
    manager.removeOverlay(a.get());
    EXPECT_EQ(selections, (QList<ZGOverlay *>{a.get(), nullptr}));
    EXPECT_FALSE(a->isSelected());
    // Once removed, even a setter that changes a value emits nothing through the manager.
    a->setOpacity(0.25);
    EXPECT_TRUE(changed.isEmpty());
}
