#include "Canvas/ZGCanvas.h"
#include "Canvas/ZGFrameComposition.h"
#include "Effects/ZGFilterManager.h"
#include "Model/ZGDataManager.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGUserDefaults.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace {

const QColor kBackground(62, 62, 64);

QImage solid(int w, int h, const QColor &colour)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// A project with a red 640 x 480 frame and a green one, an effect catalogue without
// entries, and a canvas drawing them into 500 x 500 at (50, 20) of a 600 x 600
// y-up surface, that is at device pixels (50, 80) to (550, 580).
class ZGCanvasTest : public testing::Test
{
protected:
    ZGCanvasTest()
        : m_store(m_dir.filePath(QStringLiteral("prefs.ini")))
        , m_filters(m_dir.filePath(QStringLiteral("no effects")))
    {
        ZGRegisterDefaults(&m_store);
        m_project = std::make_unique<ZGDataManager>(&m_store);
        m_project->addItem(ZGImageBrowserItem::forPictureOfFile(QStringLiteral("/a.gif"), 1, solid(640, 480, Qt::red)));
        m_project->addItem(
            ZGImageBrowserItem::forPictureOfFile(QStringLiteral("/a.gif"), 2, solid(640, 480, Qt::green)));
        m_project->setFillColor(Qt::blue);
        m_canvas = std::make_unique<ZGCanvas>(*m_project, m_filters);
        m_canvas->setPreviewRect(QRectF(50, 20, 500, 500));
    }

    // The surface after drawing onto the preview's background.
    QImage draw()
    {
        QImage surface(600, 600, QImage::Format_ARGB32_Premultiplied);
        surface.fill(kBackground);
        QPainter painter(&surface);
        m_canvas->drawInContext(painter, surface.height());
        return surface;
    }

    QTemporaryDir m_dir;
    ZGUserDefaults m_store;
    ZGFilterManager m_filters;
    std::unique_ptr<ZGDataManager> m_project;
    std::unique_ptr<ZGCanvas> m_canvas;
};

struct ModeCase
{
    const char *name;
    ZGSizeMode mode;
    // Device pixels and the colour expected there.
    QPoint inside;
    QColor insideColour;
    QPoint edge;
    QColor edgeColour;
};

class ZGCanvasModes : public ZGCanvasTest, public testing::WithParamInterface<ModeCase>
{
};

} // namespace

// The y-up rectangle lands at the right device pixels, and nothing spills outside it:
// fit leaves 63 fill rows above and 62 below the picture (62.5 floored in y-up
// space), fill's overhang is cut at the rectangle's edges.
TEST_P(ZGCanvasModes, PlacesTheFrameInsideThePreviewRect)
{
    m_project->setSizeMode(GetParam().mode);
    const QImage out = draw();
    EXPECT_EQ(out.pixelColor(GetParam().inside), GetParam().insideColour);
    EXPECT_EQ(out.pixelColor(GetParam().edge), GetParam().edgeColour);
    for (const QPoint outside : {QPoint(49, 300), QPoint(550, 300), QPoint(300, 79), QPoint(300, 580)})
        EXPECT_EQ(out.pixelColor(outside), kBackground) << outside.x() << "," << outside.y();
}

INSTANTIATE_TEST_SUITE_P(
    SizeModes, ZGCanvasModes,
    testing::Values(ModeCase{"fitFillRowsAbove", ZGSizeModeFit, QPoint(300, 80 + 62), Qt::blue, QPoint(300, 80 + 63),
                             Qt::red},
                    ModeCase{"fitFillRowsBelow", ZGSizeModeFit, QPoint(300, 80 + 437), Qt::red,
                             QPoint(300, 80 + 438), Qt::blue},
                    ModeCase{"fillCoversTheRect", ZGSizeModeFill, QPoint(50, 80), Qt::red, QPoint(549, 579), Qt::red},
                    ModeCase{"stretchCoversTheRect", ZGSizeModeStretch, QPoint(50, 80), Qt::red, QPoint(549, 579),
                             Qt::red}),
    [](const testing::TestParamInfo<ModeCase> &info) { return std::string(info.param.name); });

TEST_F(ZGCanvasTest, NoFrameToDrawLeavesTheSurfaceAsItWas)
{
    m_project->setSizeMode(ZGSizeModeFit);
    for (const qint64 index : {qint64(-1), qint64(2), std::numeric_limits<qint64>::max()}) {
        m_canvas->setFrameIndex(index);
        EXPECT_EQ(draw().pixelColor(300, 300), kBackground) << index;
    }
    m_project->addItem(ZGImageBrowserItem::forFile(m_dir.filePath(QStringLiteral("missing.png"))));
    m_canvas->setFrameIndex(2);
    EXPECT_EQ(draw().pixelColor(300, 300), kBackground);

    m_canvas->setFrameIndex(0);
    m_canvas->setPreviewRect(QRectF());
    EXPECT_EQ(draw().pixelColor(300, 300), kBackground);
}

// The canvas view does not clear: a translucent fill colour or transparent picture
// parts let the background through.
TEST_F(ZGCanvasTest, TransparentPartsShowTheBackground)
{
    m_project->setSizeMode(ZGSizeModeFit);
    m_project->setFillColor(Qt::transparent);
    EXPECT_EQ(draw().pixelColor(300, 100), kBackground);

    m_project->addItem(ZGImageBrowserItem::forPictureOfFile(QStringLiteral("/b.gif"), 1, solid(64, 48, Qt::transparent)));
    m_project->setSizeMode(ZGSizeModeStretch);
    m_canvas->setFrameIndex(2);
    EXPECT_EQ(draw().pixelColor(300, 300), kBackground);
}

// Neutral adjustments draw the picture as it is; moving one takes the effect path.
// What is kept between draws follows every change: effect, fill colour, frame order.
TEST_F(ZGCanvasTest, KeptFramesFollowEffectFillAndOrder)
{
    m_project->setSizeMode(ZGSizeModeFit);
    EXPECT_EQ(draw().pixelColor(300, 300), QColor(Qt::red));

    m_filters.setSaturation(0);
    const QColor grey = draw().pixelColor(300, 300);
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
    EXPECT_GT(grey.red(), 0);

    m_filters.setSaturation(1);
    EXPECT_EQ(draw().pixelColor(300, 300), QColor(Qt::red));

    m_project->setFillColor(Qt::yellow);
    EXPECT_EQ(draw().pixelColor(300, 100), QColor(Qt::yellow));

    m_project->forwardItemAtIndex(1);
    EXPECT_EQ(draw().pixelColor(300, 300), QColor(Qt::green));
    m_canvas->setFrameIndex(1);
    EXPECT_EQ(draw().pixelColor(300, 300), QColor(Qt::red));

    m_canvas->setPreviewRect(QRectF(0, 0, 600, 600));
    m_project->setSizeMode(ZGSizeModeStretch);
    EXPECT_EQ(draw().pixelColor(5, 5), QColor(Qt::red));
}
