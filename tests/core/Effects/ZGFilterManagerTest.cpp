// The catalogue: which files load, in which order, what broken files become, and
// the rules for choosing the composite to draw with.
#include "Effects/ZGFilterManager.h"
#include "Platform/ZGResources.h"
#include "EffectsTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <numbers>
#include <sys/stat.h>

namespace {

// Dictionary entry naming the effect; the UnknownNameKeyShowsTheKey case shows that an
// unrecognised key is displayed as written.
QByteArray named(const QByteArray &key)
{
    return "<key>imageName</key><string>" + key + "</string>";
}

// Chooses the second filter by name. The parameters follow as raw key and value XML, keyed without
// the input prefix.
QByteArray secondFilter(const QByteArray &name, const QByteArray &parameters = {})
{
    return "<key>effectName</key><string>" + name + "</string>" + parameters;
}

} // namespace

TEST(ZGFilterManager, LoadsEveryXmlFileBelowTheFolderInPathOrder)
{
    QTemporaryDir dir;
    writeFile(dir.path(), "b.xml", plist(named("B")));
    writeFile(dir.path(), "a.xml", plist(named("A")));
    writeFile(dir.path(), "sub/c.xml", plist(named("C")));
    writeFile(dir.path(), "D.XML", plist(named("D")));
    writeFile(dir.path(), ".hidden.xml", plist(named("Hidden")));
    writeFile(dir.path(), ".folder/e.xml", plist(named("InHiddenFolder")));
    writeFile(dir.path(), "notes.txt", plist(named("Text")));
    QDir(dir.path()).mkpath("folder.xml");
    // A named pipe that ends in .xml.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("pipe.xml")).constData(), 0600), 0);

    const ZGFilterManager manager(dir.path());
    // Only a.xml, b.xml, sub/c.xml and D.XML count, so the suffix check ignores case. Hidden
    // files, files in hidden folders, other suffixes, the folder named folder.xml and the pipe are
    // skipped.
    ASSERT_EQ(manager.filterCount(), 4);
    const QStringList names = {manager.filterNameAtIndex(0), manager.filterNameAtIndex(1),
                               manager.filterNameAtIndex(2), manager.filterNameAtIndex(3)};
    // Entries follow path order, and upper case sorts first, so D.XML comes before a.xml, and
    // sub/c.xml comes after b.xml.
    EXPECT_EQ(names, QStringList({"D", "A", "B", "C"}));
    // Out-of-range indices give an empty name, and a folder that does not exist loads nothing.
    EXPECT_TRUE(manager.filterNameAtIndex(-1).isEmpty());
    EXPECT_TRUE(manager.filterNameAtIndex(4).isEmpty());
    EXPECT_EQ(ZGFilterManager(dir.filePath("missing")).filterCount(), 0);
}

// One description file and what parsing it must yield.
struct DescriptionCase
{
    const char *name;
    QByteArray content;
    QString effectName;
    bool hasMatrix;
    QString secondFilter;                 // empty: none
    const char *input = nullptr;          // a second-filter input to check
    float inputValue = 0.f;
};

void PrintTo(const DescriptionCase &c, std::ostream *os)
{
    *os << c.name;
}

class ZGEffectDescription : public testing::TestWithParam<DescriptionCase>
{
};

TEST_P(ZGEffectDescription, YieldsOneEntryAsTheFileAllows)
{
    const DescriptionCase &c = GetParam();
    QTemporaryDir dir;
    writeFile(dir.path(), "effect.xml", c.content);
    const ZGFilterManager manager(dir.path());
    // Each file, however broken, yields exactly one entry.
    ASSERT_EQ(manager.filterCount(), 1);
    const ZGFilterData &entry = manager.filters().at(0);
    EXPECT_EQ(entry.effectName, c.effectName);
    EXPECT_EQ(entry.filter.colorFilter().has_value(), c.hasMatrix);
    EXPECT_EQ(entry.filter.filter() ? entry.filter.filter()->name() : QString(), c.secondFilter);
    if (c.input && entry.filter.filter()) {
        // The comparison is exact: an integer or numeric text must become that very float.
        EXPECT_EQ(entry.filter.filter()->value(c.input), c.inputValue);
    }
    // Whatever the file held, the entry renders.
    EXPECT_FALSE(manager.filterImage(solidImage(10, 20, 30), 0).isNull());
}

// A valid 20-number matrix for the description cases.
const QList<float> kIdentity = effectMatrix();

// These cases pin the parser's rules. Bad, missing, NaN or out-of-float numbers read 0. A matrix
// is kept only when it has at least 20 numbers, all reals. An unknown second filter, or the hue
// filter, is dropped. A file that fails to parse, nests more than 64 levels below the root or
// exceeds 1 MB yields a blank entry, name included.
INSTANTIATE_TEST_SUITE_P(
    GoodAndBrokenFiles, ZGEffectDescription,
    testing::Values(
        DescriptionCase{"Complete", plist(named("Sepia") + matrixXml(kIdentity) + secondFilter("CISepiaTone", "<key>Intensity</key><real>0.5</real>")),
                        "Sepia", true, "CISepiaTone", "inputIntensity", 0.5f},
        DescriptionCase{"IntegerParameter", plist(secondFilter("CIColorPosterize", "<key>Levels</key><integer>4</integer>")),
                        "", false, "CIColorPosterize", "inputLevels", 4.f},
        DescriptionCase{"NumberWrittenAsText", plist(secondFilter("CIGammaAdjust", "<key>Power</key><string>0.8</string>")),
                        "", false, "CIGammaAdjust", "inputPower", 0.8f},
        DescriptionCase{"MissingParameterReadsZero", plist(secondFilter("CIColorPosterize")), "", false, "CIColorPosterize", "inputLevels", 0.f},
        DescriptionCase{"TextParameterReadsZero", plist(secondFilter("CIBloom", "<key>Radius</key><string>wide</string><key>Intensity</key><real>1</real>")),
                        "", false, "CIBloom", "inputRadius", 0.f},
        DescriptionCase{"NotANumberReadsZero", plist(secondFilter("CIBloom", "<key>Intensity</key><real>nan</real>")),
                        "", false, "CIBloom", "inputIntensity", 0.f},
        DescriptionCase{"TooLargeForAFloatReadsZero", plist(secondFilter("CIExposureAdjust", "<key>EV</key><real>1e300</real>")),
                        "", false, "CIExposureAdjust", "inputEV", 0.f},
        DescriptionCase{"UnknownSecondFilter", plist(matrixXml(kIdentity) + secondFilter("CIGaussianBlur")), "", true, ""},
        DescriptionCase{"HueIsNoSecondFilter", plist(secondFilter("CIHueAdjust")), "", false, ""},
        DescriptionCase{"SecondFilterNameNotText", plist("<key>effectName</key><integer>3</integer>"), "", false, ""},
        DescriptionCase{"UnknownNameKeyShowsTheKey", plist(named("NoSuchEffectKey")), "NoSuchEffectKey", false, ""},
        DescriptionCase{"NameNotText", plist("<key>imageName</key><real>2</real>"), "", false, ""},
        DescriptionCase{"NoKeys", plist(""), "", false, ""},
        DescriptionCase{"ShortMatrixIsDropped", plist(named("Short") + matrixXml(kIdentity.mid(0, 19)) + secondFilter("CISepiaTone", "<key>Intensity</key><real>1</real>")),
                        "Short", false, "CISepiaTone", "inputIntensity", 1.f},
        DescriptionCase{"MatrixWithTextIsDropped",
                        plist("<key>colorMarix</key><array>" + QByteArray("<real>1</real>").repeated(10) + "<string>x</string>"
                              + QByteArray("<real>0</real>").repeated(9) + "</array>"),
                        "", false, ""},
        DescriptionCase{"MatrixNotAnArray", plist("<key>colorMarix</key><string>1 0 0 0 0</string>"), "", false, ""},
        DescriptionCase{"LongerMatrixUsesTheFirst20", plist(matrixXml(kIdentity + QList<float>{5.f, 6.f})), "", true, ""},
        DescriptionCase{"NotXml", "this is not a property list", "", false, ""},
        DescriptionCase{"EmptyFile", "", "", false, ""},
        DescriptionCase{"TruncatedXml", plist(named("Cut") + matrixXml(kIdentity)).left(120), "", false, ""},
        DescriptionCase{"RootIsAnArray", "<plist version=\"1.0\"><array><string>x</string></array></plist>", "", false, ""},
        DescriptionCase{"RootIsNotAPlist", "<dict><key>imageName</key><string>Bare</string></dict>", "", false, ""},
        DescriptionCase{"KeyWithoutValue", "<plist><dict><key>imageName</key></dict></plist>", "", false, ""},
        DescriptionCase{"ValueWithoutKey", "<plist><dict><string>Lost</string></dict></plist>", "", false, ""},
        DescriptionCase{"BadReal", plist(named("Bad") + "<key>x</key><real>twelve</real>"), "", false, ""},
        DescriptionCase{"DeepNesting", plist("<key>k</key>" + QByteArray("<array>").repeated(500) + QByteArray("</array>").repeated(500)),
                        "", false, ""},
        // The limits of a description: 64 levels below the root, 1 MB.
        DescriptionCase{"NestedSixtyFourDeepIsRead",
                        plist(named("Deep") + "<key>k</key>" + QByteArray("<array>").repeated(64) + QByteArray("</array>").repeated(64)),
                        "Deep", false, ""},
        DescriptionCase{"NestedSixtyFiveDeepIsNot",
                        plist(named("Deep") + "<key>k</key>" + QByteArray("<array>").repeated(65) + QByteArray("</array>").repeated(65)),
                        "", false, ""},
        DescriptionCase{"LargerThanAMegabyte",
                        plist(named("Big") + "<key>pad</key><string>" + QByteArray(1024 * 1024, 'x') + "</string>"),
                        "", false, ""}),
    [](const testing::TestParamInfo<DescriptionCase> &info) { return std::string(info.param.name); });

TEST(ZGFilterManager, ChoosesTheCompositeByTheRules)
{
    QTemporaryDir dir;
    writeFile(dir.path(), "red.xml", plist(named("Red") + matrixXml(effectMatrix({{4, 255.f}}))));
    ZGFilterManager manager(dir.path());
    // A fresh manager starts with no effect chosen.
    EXPECT_EQ(manager.filterIndex(), ZGFilterManager::kNoFilter);

    // Nothing chosen, neutral: nothing to run, frames are drawn as decoded.
    EXPECT_FALSE(manager.filterAtIndex(ZGFilterManager::kNoFilter));
    // -1 gives nothing here either.
    EXPECT_FALSE(manager.filterAtIndex(-1));

    // Only the hue moved: an empty composite that is not empty while the hue is off zero.
    manager.setHue(0.25);
    // The composite reads the manager's shared adjustments, so the same object turns empty again
    // once the hue returns to 0.
    const std::optional<CITwoFilter> adjustOnly = manager.filterAtIndex(ZGFilterManager::kNoFilter);
    ASSERT_TRUE(adjustOnly);
    EXPECT_FALSE(adjustOnly->colorFilter());
    EXPECT_FALSE(adjustOnly->filter());
    EXPECT_FALSE(adjustOnly->isEmpty());
    manager.setHue(0.0);
    EXPECT_TRUE(adjustOnly->isEmpty());
    manager.setContrast(1.0000001);
    EXPECT_FALSE(adjustOnly->isEmpty()) << "the comparison is exact at float precision";
    manager.setContrast(1.0);

    // Index 0 is the red effect: a bias of 255 on red turns (0, 50, 100) into (255, 50, 100). A
    // negative index, an index past the catalogue or a null image gives a null image.
    const std::optional<CITwoFilter> red = manager.filterAtIndex(0);
    ASSERT_TRUE(red);
    EXPECT_TRUE(red->colorFilter());
    EXPECT_FALSE(red->isEmpty());
    EXPECT_EQ(manager.filterImage(solidImage(0, 50, 100), 0).pixelColor(0, 0), QColor(255, 50, 100));
    EXPECT_TRUE(manager.filterImage(solidImage(0, 50, 100), -1).isNull());
    EXPECT_TRUE(manager.filterImage(solidImage(0, 50, 100), 1).isNull());
    EXPECT_TRUE(manager.filterImage(QImage(), 0).isNull());
}

TEST(ZGFilterManager, AdjustmentsAreStoredAsFloatsAndReadWhenTheCompositeRuns)
{
    QTemporaryDir dir;
    writeFile(dir.path(), "plain.xml", plist(named("Plain") + matrixXml(effectMatrix())));
    ZGFilterManager manager(dir.path());
    // The copy still follows the manager's adjustments, as later lines rely on.
    CITwoFilter composite = *manager.filterAtIndex(0);
    composite.setInputImage(solidImage(200, 40, 90));
    EXPECT_EQ(composite.outputImage().pixelColor(0, 0), QColor(200, 40, 90));

    manager.setExposure(0.1);
    manager.setSaturation(0.0);
    manager.setBrightness(-0.3);
    manager.setContrast(1.7);
    manager.setHue(std::numbers::pi / 2);
    // The setters take doubles but store floats, so 0.1 reads back equal to 0.1f.
    EXPECT_EQ(manager.exposureFilter().value("inputEV"), 0.1f);
    EXPECT_EQ(manager.colorControls().value("inputSaturation"), 0.f);
    EXPECT_EQ(manager.colorControls().value("inputBrightness"), -0.3f);
    EXPECT_EQ(manager.colorControls().value("inputContrast"), 1.7f);
    EXPECT_EQ(manager.hueFilter().value("inputAngle"), float(std::numbers::pi / 2));

    // A snapshot keeps the values it was taken with; the composite follows the manager.
    const ZGFilterChain before = composite.snapshot();
    manager.setSaturation(1.0);
    EXPECT_EQ(before.adjustments.colorControls.value("inputSaturation"), 0.f);
    // The snapshot still has saturation 0, so it renders grey; the composite, now at 1, stays
    // coloured.
    const QColor grey = before.render(composite.inputImage()).pixelColor(0, 0);
    EXPECT_EQ(grey.red(), grey.green());
    const QColor coloured = composite.outputImage().pixelColor(0, 0);
    EXPECT_NE(coloured.red(), coloured.green());

    // resetFilter clears the chosen index and returns every adjustment to neutral, so the
    // composite renders its input unchanged again.
    manager.setFilterIndex(0);
    manager.resetFilter();
    EXPECT_EQ(manager.filterIndex(), ZGFilterManager::kNoFilter);
    EXPECT_TRUE(composite.snapshot().adjustments.isNeutral());
    EXPECT_EQ(composite.outputImage().pixelColor(0, 0), QColor(200, 40, 90));
}

TEST(CITwoFilter, KeepsItsMatrixWhenGivenTooFewNumbers)
{
    const auto adjustments = std::make_shared<ZGSharedAdjustments>();
    // No second filter, a matrix with a red bias of 255, and adjustments shared through the
    // pointer.
    CITwoFilter composite = CITwoFilter::twoFilterWithFilter(std::nullopt, effectMatrix({{4, 255.f}}), adjustments);
    ASSERT_TRUE(composite.colorFilter());
    const ZGColorMatrix red = *composite.colorFilter();
    // Lists of 12 numbers and of no numbers are both ignored, so the earlier matrix stays.
    composite.setMatrix(effectMatrix().mid(0, 12));
    composite.setMatrix({});
    EXPECT_EQ(composite.colorFilter(), red);
    // Neutral adjustments with no matrix and no second filter make an empty composite, and with no
    // input image it outputs null.
    EXPECT_TRUE(CITwoFilter(adjustments).isEmpty());
    EXPECT_TRUE(CITwoFilter(adjustments).outputImage().isNull());
}

TEST(ZGFilterManager, ShippedCatalogueHasNamedEffectsThatChangePictures)
{
    // When ZGResourcePath gives nothing, the folder is looked up relative to this source file; if
    // it is missing there too, the test is skipped.
    QString folder = ZGResourcePath("Image Effect");
    // Run by hand, without the variables: the source tree this test was built from.
    if (folder.isEmpty())
        folder = QFileInfo(QStringLiteral(__FILE__)).dir().filePath("../../../Resources/Image Effect");
    if (!QFileInfo(folder).isDir())
        GTEST_SKIP() << "no resource folder (set LOOPSMITH_SOURCE_DIR or LOOPSMITH_RESOURCES)";
    const ZGFilterManager manager(folder);
    // There must be at least 12 effects, the first being "Black & White". Each needs a name that
    // does not start with "Effect" and must change the scene, and removing duplicates must leave
    // the count unchanged.
    ASSERT_GE(manager.filterCount(), 12);
    const QImage scene = sceneImage(QSize(60, 40));
    QStringList names;
    for (qint64 i = 0; i < manager.filterCount(); ++i) {
        const QString name = manager.filterNameAtIndex(i);
        EXPECT_FALSE(name.isEmpty() || name.startsWith("Effect")) << "entry " << i << " has no English name: " << name.toStdString();
        EXPECT_NE(manager.filterImage(scene, i), scene) << name.toStdString();
        names.append(name);
    }
    EXPECT_EQ(names.first(), "Black & White");
    names.removeDuplicates();
    EXPECT_EQ(names.size(), manager.filterCount());
}
