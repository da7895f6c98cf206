// Decoding of broken, hostile and multi-picture files: every failure answers a
// null picture, nothing crashes, and memory stays bounded.
#include "Platform/ZGImageReader.h"
#include "Platform/ZGPdfRenderer.h"
#include "ZGTestFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// A noisy picture, so that most of the file is picture data rather than headers.
QByteArray encoded(const char *format, QSize size = QSize(256, 192))
{
    // Each channel mixes x and y and is masked to 0..255, so neighbouring pixels differ and the
    // encoder cannot shrink the file much.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * y) & 0xFF, (x ^ y) & 0xFF));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Draws at 72 dpi, so one point of page size becomes one rendered pixel. The left half is filled
// black so renders can be checked by colour.
QByteArray pdfBytes(QSizeF points)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(points, QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.fillRect(QRectF(0, 0, points.width() / 2, points.height()), Qt::black);
    painter.end();
    return bytes;
}

// A hand-made one-page PDF with the given page boxes; the cross-reference table
// carries the real offsets.
QByteArray pdfWithBoxes(const QByteArray &boxes)
{
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R " + boxes + " >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Each offset is taken before its object is appended, because the cross-reference table
        // needs the byte position where each object starts.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Entry 0 is the head of the free list, so the table and trailer count one more entry than
    // there are objects.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // startxref must hold the byte position of the xref keyword, which was captured before the
    // table was written.
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Keeps the first bytes that identify the format, then noise.
QByteArray corrupted(const QByteArray &valid)
{
    // The first 16 bytes keep the format recognisable, so the decoder goes past detection into
    // data. The appended bytes are a fixed pattern, so every run sees the same input.
    QByteArray bytes = valid.left(16);
    for (int i = 0; i < 4096; ++i)
        bytes.append(char((i * 7919 + 13) & 0xFF));
    return bytes;
}

QList<QColor> twelveColours()
{
    QList<QColor> colours;
    // Twelve fully saturated hues 30 degrees apart, from 0 to 330, so each GIF picture can be told
    // apart.
    for (int i = 0; i < 12; ++i)
        colours.append(QColor::fromHsv(i * 30, 255, 255));
    return colours;
}

// An EXIF segment (big-endian TIFF) holding only the orientation tag.
QByteArray exifOrientation(quint16 orientation)
{
    QByteArray body("Exif\0\0MM\0\x2a\0\0\0\x08", 14);
    body += QByteArray("\0\x01\x01\x12\0\x03\0\0\0\x01", 10);
    // The orientation value is written high byte first to match the big-endian TIFF header.
    body += char(orientation >> 8);
    body += char(orientation & 0xFF);
    body += QByteArray(6, '\0'); // value padding, then no next directory
    QByteArray segment("\xff\xe1", 2);
    // The segment length counts its own two length bytes, hence the + 2, written high byte first.
    segment += char((body.size() + 2) >> 8);
    segment += char((body.size() + 2) & 0xFF);
    return segment + body;
}

qint64 peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the peak since the process started and never falls, so the check bounds the
    // whole run so far, not just one call.
    return usage.ru_maxrss;
}

// The name becomes the test-name suffix. The file name's extension suggests a format to readers
// that go by extension.
struct BadInput
{
    const char *name;
    const char *fileName;
    std::function<bool(const QString &path)> make; // writes the input at path
};

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

std::function<bool(const QString &)> bytes(std::function<QByteArray()> make)
{
    // Building bytes is deferred into the writer, so encoding runs when a test executes rather
    // than while the static table is initialised.
    return [make](const QString &path) { return writeBytes(path, make()); };
}

QByteArray half(const QByteArray &valid)
{
    return valid.left(valid.size() / 2);
}

// Besides empty, truncated and corrupt files, the table holds PDF pages with zero width or an
// empty crop box, a folder named like a picture, and a file with no extension. It also holds a PNG
// header that claims a 30000-by-30000 picture with nothing behind it, and a path that is never
// written.
const BadInput kBadInputs[] = {
    {"EmptyJpeg", "a.jpg", bytes([] { return QByteArray(); })},
    {"EmptyPng", "a.png", bytes([] { return QByteArray(); })},
    {"EmptyGif", "a.gif", bytes([] { return QByteArray(); })},
    {"EmptyTiff", "a.tif", bytes([] { return QByteArray(); })},
    {"EmptyPdf", "a.pdf", bytes([] { return QByteArray(); })},
    {"JpegCutInItsHeader", "a.jpg", bytes([] { return encoded("JPEG").left(200); })},
    {"TruncatedPng", "a.png", bytes([] { return half(encoded("PNG")); })},
    {"TruncatedGif", "a.gif", bytes([] { return half(encoded("GIF")); })},
    {"TruncatedTiff", "a.tif", bytes([] { return half(encoded("TIFF")); })},
    {"TruncatedPdf", "a.pdf", bytes([] { return half(pdfBytes(QSizeF(200, 100))); })},
    {"CorruptJpeg", "a.jpg", bytes([] { return corrupted(encoded("JPEG")); })},
    {"CorruptPng", "a.png", bytes([] { return corrupted(encoded("PNG")); })},
    {"CorruptGif", "a.gif", bytes([] { return corrupted(encoded("GIF")); })},
    {"CorruptTiff", "a.tif", bytes([] { return corrupted(encoded("TIFF")); })},
    {"CorruptPdf", "a.pdf", bytes([] { return corrupted(pdfBytes(QSizeF(200, 100))); })},
    {"ZeroWidthPdfPage", "a.pdf", bytes([] { return pdfWithBoxes("/MediaBox [10 10 10 50]"); })},
    {"EmptyPdfCropBox", "a.pdf", bytes([] { return pdfWithBoxes("/MediaBox [0 0 200 100] /CropBox [50 50 50 50]"); })},
    {"FolderNamedLikeAPicture", "x.png", [](const QString &path) { return QDir().mkpath(path); }},
    {"NoExtensionGarbage", "picture", bytes([] { return QByteArray(1000, 'x'); })},
    {"PngHeaderClaiming30000Squared", "huge.png", bytes([] { return ZGPngHeaderBytes(QSize(30000, 30000)); })},
    {"MissingFile", "missing.png", [](const QString &) { return true; }},
};

class ZGBadInputTest : public testing::TestWithParam<BadInput>
{
protected:
    // Each parameter gets its own temporary folder, so inputs never see one another's files.
    QTemporaryDir m_dir;
};

TEST_P(ZGBadInputTest, AnswersNullWithoutCrashingOrGrowing)
{
    ASSERT_TRUE(m_dir.isValid());
    const QString path = m_dir.filePath(QString::fromLatin1(GetParam().fileName));
    ASSERT_TRUE(GetParam().make(path));

    // All four entry points must fail on the same input, and the reader must hand no pictures to
    // its visitor.
    EXPECT_TRUE(ZGCreateThumbnailFromFile(path, 2000).isNull());
    EXPECT_TRUE(ZGReadImageFile(path).isNull());
    EXPECT_TRUE(ZGRenderPdfFirstPage(path).isNull());
    EXPECT_EQ(ZGReadImagesOfFile(path, 2000, [](int, const QImage &) { return true; }), 0);
    EXPECT_LT(peakResidentKiB(), 1024 * 1024);
}

// Test names come from the case names, which therefore must be unique and made only of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Files, ZGBadInputTest, testing::ValuesIn(kBadInputs),
                         [](const testing::TestParamInfo<BadInput> &info) { return std::string(info.param.name); });

TEST(ZGImageReader, ReadsEveryPictureOfAGifInOrderWithTheCap)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cat.gif");
    const QList<QColor> colours = twelveColours();
    ASSERT_TRUE(ZGWriteTestGif(path, colours, QSize(40, 20)));

    EXPECT_EQ(ZGImageCountOfFile(path), 12);
    QList<QImage> pictures;
    // The index must count up from 0 with no gaps, so each call matches the number of pictures
    // already collected.
    const int handed = ZGReadImagesOfFile(path, 10, [&](int index, const QImage &image) {
        EXPECT_EQ(index, pictures.size());
        pictures.append(image);
        return true;
    });
    // The cap of 10 limits size, not count, so all 12 pictures are handed over.
    ASSERT_EQ(handed, 12);
    for (int i = 0; i < 12; ++i) {
        // A 40-by-20 picture capped at 10 keeps its shape: 10 by 5. Pixel (5, 2) is the middle of
        // the scaled picture.
        EXPECT_EQ(pictures[i].size(), QSize(10, 5)) << i;
        EXPECT_EQ(pictures[i].format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(pictures[i].pixelColor(5, 2).rgb(), colours[i].rgb()) << i;
    }

    // The visitor stops the reading.
    EXPECT_EQ(ZGReadImagesOfFile(path, 10, [](int index, const QImage &) { return index < 2; }), 3);
}

// Like other viewers, a photo cut off inside its picture data shows what arrived
// (the decoder greys out the rest): a half-copied photo is still recognisable,
// and a strict end check would refuse photos that carry data after their end
// marker (motion photos append a whole movie).
TEST(ZGImageReader, JpegCutInItsPictureDataShowsWhatArrived)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cut.jpg");
    const QByteArray jpeg = encoded("JPEG");
    // Three quarters of the bytes are kept, so the cut falls inside the compressed picture data
    // rather than the header.
    ASSERT_TRUE(writeBytes(path, jpeg.left(jpeg.size() * 3 / 4)));

    // 256 by 192 capped at 100 keeps its shape: 100 by 75.
    EXPECT_EQ(ZGCreateThumbnailFromFile(path, 100).size(), QSize(100, 75));
}

TEST(ZGImageReader, AppliesTheFileOrientationBeforeTheCap)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("turned.jpg");
    // Left half red, right half blue; orientation 6 turns it a quarter clockwise,
    // so the left half ends up on top.
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, 200, 200, Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "JPEG", 95));
    // The EXIF segment goes right after the two-byte start-of-image marker, where a JPEG reader
    // expects its application segments.
    ASSERT_TRUE(writeBytes(path, jpeg.left(2) + exifOrientation(6) + jpeg.mid(2)));

    const QImage upright = ZGCreateThumbnailFromFile(path, 2000);
    // A quarter turn swaps 400 by 200 into 200 by 400. The red half that started on the left is
    // now on top, around y 50, and blue is below, around y 350.
    ASSERT_EQ(upright.size(), QSize(200, 400));
    EXPECT_GT(upright.pixelColor(100, 50).red(), 200);
    EXPECT_GT(upright.pixelColor(100, 350).blue(), 200);

    // The cap applies to the turned size: the longer side, now the 400 height, becomes 100, giving
    // 50 by 100.
    EXPECT_EQ(ZGCreateThumbnailFromFile(path, 100).size(), QSize(50, 100));
}

TEST(ZGPdfRenderer, RendersTheFirstPageAtItsOwnSizeOnWhite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("page.pdf");
    ASSERT_TRUE(writeBytes(path, pdfBytes(QSizeF(300, 200))));

    // A 300-by-200-point page renders at 300 by 200 pixels. The black fill covers x below 150, so
    // x 75 is black and x 225 shows the white background.
    const QImage page = ZGRenderPdfFirstPage(path);
    ASSERT_EQ(page.size(), QSize(300, 200));
    EXPECT_EQ(page.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(page.pixelColor(75, 100), QColor(Qt::black));
    EXPECT_EQ(page.pixelColor(225, 100), QColor(Qt::white));

    // A hand-made page: the zero-size cases of the bad-input table differ only in their boxes.
    const QString handMade = dir.filePath("hand.pdf");
    ASSERT_TRUE(writeBytes(handMade, pdfWithBoxes("/MediaBox [0 0 200 100]")));
    EXPECT_EQ(ZGRenderPdfFirstPage(handMade).size(), QSize(200, 100));
}

TEST(ZGPdfRenderer, LowersTheResolutionOfAHugePage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("poster.pdf");
    ASSERT_TRUE(writeBytes(path, pdfBytes(QSizeF(10000, 5000))));

    // The longer side is scaled down to the cap and the shape is kept: 10000 by 5000 becomes 2000
    // by 1000, or 500 by 250 with a cap of 500.
    const QImage page = ZGRenderPdfFirstPage(path, 2000);
    EXPECT_EQ(page.size(), QSize(2000, 1000));
    EXPECT_EQ(ZGRenderPdfFirstPage(path, 500).size(), QSize(500, 250));
}

} // namespace
