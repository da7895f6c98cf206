/*
 * Tests the geometry helpers behind overlays and the shadow settings type. The free functions
 * cover the frame range rule that decides when an overlay shows, undoing a rotation about a
 * centre, and re-centring a resized, turned frame so a corner stays still on screen. Further
 * checks cover the shadow offset computed from distance and angle, and fitting a new picture into
 * a canvas. Most tests are tables run through these functions; the ZGShadow tests build the type
 * and read its keyed map and QDataStream forms back.
 */
#include "Overlays/ZGOverlayGeometry.h"
#include "Overlays/ZGShadow.h"

#include <QBuffer>
#include <QDataStream>
#include <QtMath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The largest qint64 serves as an end that no index reaches.
constexpr qint64 kEndless = std::numeric_limits<qint64>::max();

TEST(ZGOverlayGeometry, FrameRangeRule)
{
    struct Case {
        qint64 start, end, index;
        bool shows;
    };
    // The rows show indices from start minus one up to, but not including, end: start 3, end 5
    // shows 2, 3 and 4; start 4, end 4 shows only 3; a start after the end shows nothing.
    const Case cases[] = {
        {1, kEndless, 0, true},     {1, kEndless, 10000, true},
        {1, kEndless, kEndless - 1, true}, {1, kEndless, kEndless, false},
        {3, 5, 1, false},           {3, 5, 2, true},
        {3, 5, 4, true},            {3, 5, 5, false},
        {4, 4, 2, false},           {4, 4, 3, true},
        {4, 4, 4, false},           {5, 4, 3, false},
        {5, 4, 4, false},           {std::numeric_limits<qint64>::min(), 2, 1, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZGShowsInFrame(c.start, c.end, c.index), c.shows)
            << "start " << c.start << " end " << c.end << " index " << c.index;
}

TEST(ZGOverlayGeometry, ConvertPointUndoesTheRotation)
{
    const QPointF centre(50, 40);
    for (const double angle : {0.0, 0.7, M_PI / 2, 3.0, -2.0}) {
        // Converting the centre itself returns the centre for any angle.
        const QPointF back = ZGConvertPoint(centre, centre, angle);
        EXPECT_DOUBLE_EQ(back.x(), centre.x());
        EXPECT_DOUBLE_EQ(back.y(), centre.y());
    }
    // Turned a quarter clockwise on screen, the point 10 to the right of the centre
    // came from 10 above it.
    const QPointF right = ZGConvertPoint(QPointF(60, 40), centre, M_PI / 2);
    EXPECT_NEAR(right.x(), 50, 1e-12);
    EXPECT_NEAR(right.y(), 30, 1e-12);
    const QPointF unturned = ZGConvertPoint(QPointF(71, -3), centre, 0);
    EXPECT_EQ(unturned, QPointF(71, -3));
}

// Applies the rotation rather than undoing it, by negating the angle passed to ZGConvertPoint.
QPointF turned(QPointF point, QPointF centre, double angle)
{
    return ZGConvertPoint(point, centre, -angle);
}

TEST(ZGOverlayGeometry, RotateCenterKeepsTheFixedCornerOnScreen)
{
    const QRectF old(100.3, 50.7, 120, 80);
    for (const double angle : {0.4, M_PI / 2, 2.5, 5.9}) {
        // The top-left corner stays; the frame grows to the lower right.
        const QPointF cornerOnScreen = turned(old.topLeft(), old.center(), angle);
        QRectF grown = old;
        grown.setSize(QSizeF(170.25, 95.5));
        // The grown frame is re-centred using the old centre, so its turned top-left corner meets
        // the old one while the size is kept.
        const QRectF moved = ZGRotateCenterFrame(grown, angle, old.center());
        EXPECT_EQ(moved.size(), grown.size());
        const QPointF after = turned(moved.topLeft(), moved.center(), angle);
        EXPECT_NEAR(after.x(), cornerOnScreen.x(), 1e-4) << angle;
        EXPECT_NEAR(after.y(), cornerOnScreen.y(), 1e-4) << angle;
        // The displacement is a single-precision value.
        const double dx = moved.x() - grown.x();
        EXPECT_EQ(dx, double(float(dx)));
    }
}

TEST(ZGOverlayGeometry, RotateCenterWithOwnCentreOrNoAngleChangesNothing)
{
    const QRectF frame(10.1, 20.3, 33.3, 44.4);
    // Passing the frame's own centre leaves it unchanged; at angle 0 any centre leaves the
    // position unchanged.
    EXPECT_EQ(ZGRotateCenterFrame(frame, 1.2, frame.center()), frame);
    const QRectF unturned = ZGRotateCenterFrame(frame, 0, QPointF(3.7, 9.1));
    EXPECT_DOUBLE_EQ(unturned.x(), frame.x());
    EXPECT_DOUBLE_EQ(unturned.y(), frame.y());
}

TEST(ZGOverlayGeometry, ShadowOffsets)
{
    struct Case {
        float reference, percent, degrees;
        double width, height;
    };
    // The offset is percent of the reference at the given angle in degrees, with y negated: 10% of
    // 100 at 45° gives 10 x (cos, -sin) = (7.07, -7.07). 20% of 250 gives 50 x 0.7071 = 35.36, and
    // 0% gives nothing at any angle.
    const Case cases[] = {
        {100, 10, 45, 7.0710678, -7.0710678}, {100, 10, 90, 0, -10},  {100, 10, 0, 10, 0},
        {100, 10, 180, -10, 0},               {100, 10, 270, 0, 10},   {100, 0, 45, 0, 0},
        {100, 0, 123, 0, 0},                  {250, 20, 45, 35.355339, -35.355339},
    };
    for (const Case &c : cases) {
        const QSizeF offset = ZGShadowOffset(c.reference, c.percent, c.degrees);
        EXPECT_NEAR(offset.width(), c.width, 1e-5) << c.degrees;
        EXPECT_NEAR(offset.height(), c.height, 1e-5) << c.degrees;
    }
    // The default shadow (offset 10, angle 45) matches the 10%, 45° row.
    EXPECT_EQ(ZGShadow().offsetWithReference(100), ZGShadowOffset(100, 10, 45));
}

TEST(ZGOverlayGeometry, PicturePlacementOnA400By300Canvas)
{
    struct Case {
        QSizeF picture;
        QRectF frame;
    };
    // Pictures are shrunk to fit within 200 by 150, keeping their aspect ratio, and are never
    // enlarged; the result is then centred. So 300x100 becomes 200 by 66.67 at y 150 - 33.33, and
    // 10x1000 becomes 1.5 by 150 at x 200 - 0.75. A zero or negative size gives an empty
    // rectangle.
    const Case cases[] = {
        {{100, 100}, {150, 100, 100, 100}},
        {{1000, 500}, {100, 100, 200, 100}},
        {{300, 100}, {100, 300.0 / 2 - 100.0 / 3, 200, 200.0 / 3}},
        {{200, 150}, {100, 75, 200, 150}},
        {{10, 1000}, {199.25, 75, 1.5, 150}},
        {{0, 100}, {}},
        {{-5, 100}, {}},
    };
    for (const Case &c : cases) {
        const QRectF frame = ZGPlacePicture(c.picture, QSizeF(400, 300));
        EXPECT_NEAR(frame.x(), c.frame.x(), 1e-9) << c.picture.width() << "x" << c.picture.height();
        EXPECT_NEAR(frame.y(), c.frame.y(), 1e-9);
        EXPECT_NEAR(frame.width(), c.frame.width(), 1e-9);
        EXPECT_NEAR(frame.height(), c.frame.height(), 1e-9);
    }
    // A canvas with zero width also gives an empty rectangle.
    EXPECT_EQ(ZGPlacePicture(QSizeF(10, 10), QSizeF(0, 300)), QRectF());
}

TEST(ZGShadow, KeyedFormTruncatesAndRoundTrips)
{
    // In the map, float fields become integers by truncation: 7.9 becomes 7, 135.6 becomes 135 and
    // 12.99 becomes 12.
    const ZGShadow shadow(QColor::fromRgbF(1.0f, 0.5f, 0.2f, 0.75f), 7.9f, 135.6f, 12.99f);
    const QVariantMap map = shadow.toVariantMap();
    // Colour is packed with red in the low byte, then green, then blue, and the expected value
    // gives 127 for green and 51 for blue; alpha is stored separately as a float.
    EXPECT_EQ(map.value("color").toInt(), 255 + 127 * 256 + 51 * 65536);
    EXPECT_NEAR(map.value("alpha").toFloat(), 0.75f, 1e-4);
    EXPECT_EQ(map.value("blur").toInt(), 7);
    EXPECT_EQ(map.value("angle").toInt(), 135);
    EXPECT_EQ(map.value("offset").toInt(), 12);

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The writer's scope ends before a reader is opened on the same bytes.
        out << shadow;
    }
    ZGShadow decoded;
    QDataStream in(bytes);
    in >> decoded;
    // Read back, the channels match and the float fields hold the truncated whole values.
    EXPECT_EQ(decoded.color().red(), 255);
    EXPECT_EQ(decoded.color().green(), 127);
    EXPECT_EQ(decoded.color().blue(), 51);
    EXPECT_NEAR(decoded.color().alphaF(), 0.75, 1e-3);
    EXPECT_FLOAT_EQ(decoded.blur(), 7);
    EXPECT_FLOAT_EQ(decoded.angle(), 135);
    EXPECT_FLOAT_EQ(decoded.offset(), 12);
}

TEST(ZGShadow, DefaultsAndDamagedKeyedForms)
{
    const ZGShadow defaults;
    EXPECT_EQ(defaults.color(), QColor::fromRgbF(0, 0, 0, 0.5));
    EXPECT_FLOAT_EQ(defaults.blur(), 5);
    EXPECT_FLOAT_EQ(defaults.angle(), 45);
    EXPECT_FLOAT_EQ(defaults.offset(), 10);
    // An empty map gives the defaults checked above: half-transparent black, blur 5, angle 45 and
    // offset 10.
    EXPECT_EQ(ZGShadow::fromVariantMap({}), defaults);
    // Alpha 9 is expected to read as fully opaque, and a blur that is not a number falls back to
    // the default 5.
    const ZGShadow odd = ZGShadow::fromVariantMap({{"color", 0xffffff}, {"alpha", 9.0}, {"blur", "much"}});
    EXPECT_EQ(odd.color(), QColor::fromRgbF(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(odd.blur(), 5);
    // Values no integer holds are written as 0 rather than overflowing.
    const ZGShadow absurd(QColor(Qt::red), std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f);
    EXPECT_EQ(absurd.toVariantMap().value("blur").toInt(), 0);
    EXPECT_EQ(absurd.toVariantMap().value("angle").toInt(), 0);

    ZGShadow kept(QColor(Qt::blue), 1, 2, 3);
    // Two bytes are too few for a whole shadow, and the read leaves the target's values as they
    // were.
    QByteArray truncated("\x00\x00", 2);
    QDataStream in(truncated);
    in >> kept;
    EXPECT_EQ(kept, ZGShadow(QColor(Qt::blue), 1, 2, 3));
}

} // namespace
