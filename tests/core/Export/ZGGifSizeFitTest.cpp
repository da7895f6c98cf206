// Fitting a GIF to a size: the file lands under the limit and close to it, in a few
// whole encodes, or nothing is written.
#include "Effects/ZGFilterManager.h"
#include "Export/ZGFileSizeText.h"
#include "Export/ZGGifSizeFit.h"
#include "Export/ZGGifWriter.h"
#include "Export/ZGPlainGifEncoder.h"
#include "Model/ZGDataManager.h"
#include "Overlays/ZGOverlayManager.h"
#include "Platform/ZGPreferences.h"
#include "Platform/ZGUserDefaults.h"
#include "ZGGifTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>

namespace {

// Photo-like frames panning slowly, written as files into a project.
class ZGGifSizeFitTest : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ZGRegisterDefaults(&m_store);
        m_project = std::make_unique<ZGDataManager>(&m_store);
        m_project->setFrameSize(QSizeF(120, 90));
        m_project->setOptimized(GetParam());
        for (int i = 0; i < 10; ++i) {
            const QString file = m_dir.filePath(QStringLiteral("f%1.png").arg(i));
            ASSERT_TRUE(ZGPhotoLikeCanvas(QSize(120, 90), i * 4).save(file));
            m_project->addItem(ZGImageBrowserItem::forFile(file));
        }
    }

    qint64 writeWithLimit(qint64 limit, ZGGifFitResult *fit, const QString &name)
    {
        m_project->setMaxFileSize(limit);
        ZGFilterManager filters(m_dir.filePath("no-effects"));
        ZGGifWriter writer(ZGGifProject::fromProject(*m_project, filters, m_overlays));
        writer.write(m_dir.filePath(name));
        *fit = writer.lastFit();
        return QFileInfo(m_dir.filePath(name)).size();
    }

    QTemporaryDir m_dir;
    ZGUserDefaults m_store{m_dir.filePath("prefs.ini")};
    std::unique_ptr<ZGDataManager> m_project;
    ZGOverlayManager m_overlays;
};

TEST_P(ZGGifSizeFitTest, LandsUnderTheLimitAndCloseToItInAFewEncodes)
{
    ZGGifFitResult unlimited;
    const qint64 full = writeWithLimit(1'000'000'000, &unlimited, "full.gif");
    ASSERT_TRUE(unlimited.result.ok());
    EXPECT_EQ(unlimited.variant, ZGGifVariant{}) << "what fits already is written as asked";
    // The smallest limit needs dropped frames, whose sizes come in coarse steps.
    const struct
    {
        double share;
        double lowest;
        int encodes;
    } cases[] = {{0.6, 0.9, 3}, {0.3, 0.9, 3}, {0.12, 0.5, 4}};
    for (const auto &[share, lowest, encodes] : cases) {
        const qint64 limit = qint64(full * share);
        ZGGifFitResult fit;
        const QString name = QStringLiteral("fit%1.gif").arg(share);
        const qint64 bytes = writeWithLimit(limit, &fit, name);
        ASSERT_TRUE(fit.result.ok()) << share;
        EXPECT_LE(bytes, limit) << share;
        EXPECT_EQ(bytes, fit.bytes) << share;
        EXPECT_GE(bytes, limit * lowest) << share;
        EXPECT_LE(fit.fullEncodes, encodes) << share;
        const ZGDecodedGif gif = ZGDecodeGif(m_dir.filePath(name));
        ASSERT_TRUE(gif.ok);
        EXPECT_EQ(gif.frames.size(), (10 + fit.variant.frameStep - 1) / fit.variant.frameStep) << share;
    }
}

TEST_P(ZGGifSizeFitTest, WritesNothingWhenEvenTheSmallestIsTooBig)
{
    ZGGifFitResult fit;
    const qint64 bytes = writeWithLimit(300, &fit, "tiny.gif");
    EXPECT_FALSE(fit.result.ok());
    EXPECT_TRUE(fit.tooBig);
    EXPECT_GT(fit.smallestBytes, 300) << "how small it could get";
    EXPECT_EQ(bytes, 0);
    EXPECT_FALSE(QFile::exists(m_dir.filePath("tiny.gif")));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QStringList{QStringLiteral(".fit-*")}, QDir::AllEntries | QDir::Hidden),
              QStringList());
}

TEST_P(ZGGifSizeFitTest, CancellingStopsTheSearch)
{
    m_project->setMaxFileSize(5000);
    ZGFilterManager filters(m_dir.filePath("no-effects"));
    ZGGifWriter writer(ZGGifProject::fromProject(*m_project, filters, m_overlays));
    int calls = 0;
    const ZGGifResult result = writer.write(m_dir.filePath("cancelled.gif"), [&calls](ZGGifStage, double) {
        return ++calls < 5;
    });
    EXPECT_EQ(result.status, ZGGifResult::Cancelled);
    EXPECT_FALSE(QFile::exists(m_dir.filePath("cancelled.gif")));
}

INSTANTIATE_TEST_SUITE_P(Encoders, ZGGifSizeFitTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) { return info.param ? "optimized" : "plain"; });

// How a GIF's size follows the settings, for searching without real encodes: frames
// shrink with the lossy level and the area and grow with frames dropped, by a wiggle
// that is not monotonic, and a sample shows them smaller or larger than the whole
// does, by a share per lossy level.
struct ZGSizeModel
{
    const char *name;
    double lossyGain;  // the share the highest levels take off
    double lossyReach; // the level by which most of it is taken
    double sampleBias; // how much a sample understates per lossy level
    double wiggle;
};

constexpr int kModelFrames = 60;

int modelFrameBytes(const ZGSizeModel &m, const ZGGifVariant &v, bool first, bool inSample)
{
    double bytes = (first ? 9000.0 : 3000.0) * (1 - m.lossyGain * (1 - std::exp(-v.lossy / m.lossyReach)))
        * (0.55 + 0.45 * std::log2(v.colours) / 8) * v.scale * v.scale * (1 + 0.25 * (v.frameStep - 1))
        * (1 + m.wiggle * std::sin(v.lossy * 1.7 + v.scale * 40));
    if (inSample)
        bytes /= 1 + m.sampleBias * v.lossy;
    return std::max(16, int(bytes));
}

// A file laid out as a GIF whose frames take the given bytes each.
ZGGifResult writeModelGif(const QString &path, const QList<int> &frameBytes)
{
    QByteArray gif("GIF89a");
    gif.append(7, '\0');
    for (const int bytes : frameBytes) {
        gif.append(char(0x2c));
        gif.append(9, '\0');
        gif.append(char(8));
        for (int data = bytes - 12; data >= 2; data -= std::min(255, data - 1) + 1) {
            gif.append(char(std::min(255, data - 1)));
            gif.append(std::min(255, data - 1), 'x');
        }
        gif.append('\0');
    }
    gif.append(char(0x3b));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(gif) == gif.size() ? ZGGifResult::written()
                                                                            : ZGGifResult::failed("cannot write");
}

ZGGifVariantEncoder modelEncoder(const ZGSizeModel &model)
{
    return [model](const ZGGifVariant &v, const QList<int> &sample, const QString &path, const ZGGifProgress &) {
        const int count = (kModelFrames + v.frameStep - 1) / v.frameStep;
        QList<int> frames;
        for (int i = 0; i < (sample.isEmpty() ? count : int(sample.size())); ++i)
            frames.append(modelFrameBytes(model, v, i == 0, !sample.isEmpty()));
        return writeModelGif(path, frames);
    };
}

TEST(ZGGifSizeFitSearch, LandsWithinFivePercentUnderTheLimitInThreeEncodes)
{
    // Estimates that understate the lossy level's gain much (photos), less (video,
    // whose size falls steeply over the first levels) or little (pan), each with
    // sizes that do not fall evenly.
    const ZGSizeModel models[] = {{"photos", 0.55, 30, 0.007, 0.01},
                                  {"video", 0.6, 6, 0.005, 0.02},
                                  {"pan", 0.4, 40, 0.002, 0.015}};
    QTemporaryDir dir;
    for (const ZGSizeModel &model : models) {
        const ZGGifVariantEncoder encode = modelEncoder(model);
        const QString full = dir.filePath(QStringLiteral("full.gif"));
        ASSERT_TRUE(encode({}, {}, full, {}).ok());
        for (const double share : {0.9, 0.5, 0.2}) {
            const qint64 limit = qint64(QFileInfo(full).size() * share);
            const QString path = dir.filePath(QStringLiteral("fit.gif"));
            const ZGGifFitResult fit = ZGFitGifToSize(encode, kModelFrames, true, limit, path);
            const QString at = QStringLiteral("%1 at %2").arg(QLatin1String(model.name)).arg(share);
            ASSERT_TRUE(fit.result.ok()) << qPrintable(at);
            EXPECT_EQ(QFileInfo(path).size(), fit.bytes) << qPrintable(at);
            EXPECT_LE(fit.bytes, limit) << qPrintable(at);
            EXPECT_GE(fit.bytes, 0.95 * limit) << qPrintable(at);
            EXPECT_LE(fit.fullEncodes, 3) << qPrintable(at);
        }
    }
}

TEST(ZGGifSizeFitSearch, NeverWritesMoreThanTheLimitWhereSizesRiseWithTheLevel)
{
    // Levels past 20 make the file larger, not smaller: the search must measure.
    const ZGSizeModel model{"rising", -0.5, 40, 0.0, 0.0};
    QTemporaryDir dir;
    const ZGGifVariantEncoder encode = modelEncoder(model);
    const QString full = dir.filePath(QStringLiteral("full.gif"));
    ASSERT_TRUE(encode({}, {}, full, {}).ok());
    for (const double share : {0.8, 0.3}) {
        const qint64 limit = qint64(QFileInfo(full).size() * share);
        const ZGGifFitResult fit = ZGFitGifToSize(encode, kModelFrames, true, limit, dir.filePath("fit.gif"));
        ASSERT_TRUE(fit.result.ok()) << share;
        EXPECT_LE(fit.bytes, limit) << share;
    }
}

TEST(ZGGifSizeFitSearch, QualityFallsByLossThenColoursThenLossThenSizeThenFrames)
{
    struct Point
    {
        double t;
        bool lossyApplies;
        ZGGifVariant expected;
    };
    const Point points[] = {
        {0.0, true, {}},
        {0.175, true, {40, 1.0, 1, 256}},
        {0.2275, true, {40, 1.0, 1, 64}},
        {0.35, true, {80, 1.0, 1, 64}},
        {0.0, false, {}},
    };
    for (const Point &p : points)
        EXPECT_EQ(ZGGifVariantAt(p.t, p.lossyApplies), p.expected) << p.t;
    // The colours fall on their own, between the two rises of the level.
    const ZGGifVariant between = ZGGifVariantAt(0.2, true);
    EXPECT_EQ(between.lossy, 40);
    EXPECT_LT(between.colours, 256);
    EXPECT_GT(between.colours, 64);
    // Past the plain path's share, the frames shrink; without it, colours never fall.
    EXPECT_LT(ZGGifVariantAt(0.5, true).scale, 1.0);
    EXPECT_EQ(ZGGifVariantAt(0.5, true).colours, 64);
    for (const double t : {0.1, 0.3, 0.6, 1.0})
        EXPECT_EQ(ZGGifVariantAt(t, false).colours, 256) << t;
}

TEST(ZGGifSizeEstimate, ASampleTellsTheWholeWhetherFramesChangeALittleOrEntirely)
{
    // A clip whose frames change in a small patch only, where a sample's runs start
    // with far bigger frames than the whole has, and frames that are new throughout.
    QTemporaryDir dir;
    const QSize size(96, 72);
    const QImage still = ZGPhotoLikeCanvas(size, 3);
    QList<QImage> clip, slides;
    for (int i = 0; i < 48; ++i) {
        QImage frame = still;
        QPainter(&frame).fillRect(QRect(10 + i, 20, 12, 12), QColor(200, 40 + i * 4, 30));
        clip.append(frame);
        slides.append(ZGPhotoLikeCanvas(size, i * 5));
    }
    for (const QList<QImage> *frames : {&clip, &slides}) {
        for (const int lossy : {0, 40}) {
            const QString whole = dir.filePath(QStringLiteral("whole.gif"));
            ASSERT_TRUE(ZGEncodePlainGif(ZGFrameSourceOf(*frames), whole, {}, {true, lossy}).ok());
            const QList<int> sample = ZGGifSamplePositions(int(frames->size()));
            ASSERT_LT(sample.size(), frames->size());
            QList<QImage> picked;
            for (const int i : sample)
                picked.append(frames->at(i));
            const QString part = dir.filePath(QStringLiteral("sample.gif"));
            ASSERT_TRUE(ZGEncodePlainGif(ZGFrameSourceOf(picked), part, {}, {true, lossy}).ok());
            const double estimate = ZGGifEstimateFromSample(part, sample, int(frames->size()));
            EXPECT_NEAR(estimate / double(QFileInfo(whole).size()), 1.0, 0.15)
                << (frames == &clip ? "clip" : "slides") << " at lossy " << lossy;
        }
    }
    EXPECT_EQ(ZGGifEstimateFromSample(dir.filePath(QStringLiteral("none.gif")), {0}, 10), -1);
}

TEST(ZGFileSizeText, ReadsSizesAsUsersWriteThem)
{
    const struct
    {
        const char *text;
        qint64 bytes; // 0: not a size
    } cases[] = {{"8MB", 8'000'000}, {"8 mb", 8'000'000}, {"2.5M", 2'500'000}, {"500KB", 500'000},
                 {"750KiB", 768'000}, {"1MiB", 1'048'576}, {"1200", 1200}, {"1,5MB", 1'500'000},
                 {"0", 0}, {"-3MB", 0}, {"MB", 0}, {"8iB", 0}, {"8 TB", 0}, {"", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(ZGParseFileSize(QString::fromLatin1(c.text)).value_or(0), c.bytes) << c.text;
    EXPECT_EQ(ZGFormatFileSize(8'000'000), QStringLiteral("8.00 MB"));
    EXPECT_EQ(ZGFormatFileSize(740'400), QStringLiteral("740 KB"));
    EXPECT_EQ(ZGFormatFileSize(512), QStringLiteral("512 bytes"));
}

} // namespace
