/*
 * Loads the effect catalogue and holds the project's chosen entry and its adjustments. The
 * constructor reads each effect file below the folder in sorted path order. Each description's
 * effectName, colorMarix and imageName become a ZGFilterData whose composite holds the same
 * m_adjustments pointer. The setters compare the adjustments before and after an update. Only on a
 * real change do they mark the project changed, emit the finer signal and then effectChanged.
 * filterAtIndex and filterImage read the catalogue by index and treat any index outside it,
 * kNoFilter included, as no entry.
 */
#include "ZGFilterManager.h"

#include "Model/ZGProjectChanged.h"
#include "Platform/ZGResources.h"
#include "Platform/ZGStrings.h"
#include "Utility/ZGFileUtility.h"
#include "ZGPropertyList.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

// A description number: a <real> or <integer>, or a <string> holding a number.
// Anything else, and a value that is not finite, is unreadable.
std::optional<float> numberOf(const QVariant &value)
{
    bool ok = false;
    double number = 0.0;
    // The stored type decides, not convertibility: a bool, or any type not listed, is unreadable
    // even where QVariant could turn it into a number.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
        number = value.toDouble(&ok);
        break;
    case QMetaType::QString:
        // A string is trimmed first, so " 2.5 " reads as 2.5, while "abc" leaves ok false.
        number = value.toString().trimmed().toDouble(&ok);
        break;
    default:
        break;
    }
    // The value is narrowed to float before the finiteness test. A double beyond float range, such
    // as 1e300, becomes infinity and is rejected.
    const float single = float(number);
    if (!ok || !std::isfinite(single))
        return std::nullopt;
    return single;
}

// The "colorMarix" numbers; empty (no matrix) unless the first 20 elements are
// all readable numbers.
QList<float> matrixOf(const QVariant &value)
{
    const QVariantList list = value.toList();
    // Elements past the twentieth are ignored; a list of 19 gives no matrix at all.
    if (value.typeId() != QMetaType::QVariantList || list.size() < 20)
        return {};
    QList<float> numbers;
    for (int i = 0; i < 20; ++i) {
        const std::optional<float> number = numberOf(list.at(i));
        // One unreadable element discards the whole matrix rather than leaving a gap in it.
        if (!number)
            return {};
        numbers.append(*number);
    }
    return numbers;
}

} // namespace

ZGFilterManager &ZGFilterManager::filterManager()
{
    // As a function-local static, it is built on the first call, and C++ makes that initialisation
    // happen once even with several threads.
    static ZGFilterManager manager(ZGResourcePath(QStringLiteral("Image Effect")));
    return manager;
}

ZGFilterManager::ZGFilterManager(const QString &catalogueFolder)
{
    loadCatalogue(catalogueFolder);
    // setFilterIndex(kNoFilter) finds the index already kNoFilter and emits nothing. The
    // adjustment signals fire only if the reset changed the freshly made adjustments.
    resetFilter();
}

void ZGFilterManager::loadCatalogue(const QString &folder)
{
    QStringList paths = ZGListFilesWithExtension(folder, QStringLiteral("xml"), true);
    // Folder listings come in no fixed order; path order keeps the grid stable.
    std::sort(paths.begin(), paths.end());
    for (const QString &path : std::as_const(paths)) {
        // A listed path that is not a regular file makes no entry.
        if (!QFileInfo(path).isFile())
            continue;
        // An unreadable description still makes an entry: no name, no filters.
        const QVariantMap description = ZGReadPropertyListDictionary(path).value_or(QVariantMap());
        m_filters.append(entryOfDescription(description, m_adjustments));
    }
}

ZGFilterData ZGFilterManager::entryOfDescription(const QVariantMap &description,
                                                 std::shared_ptr<const ZGSharedAdjustments> adjustments)
{
    const QVariant imageName = description.value(QStringLiteral("imageName"));
    // A non-string imageName or effectName counts as empty. An empty effect name matches no known
    // filter, so effectName returns none for it.
    const QString key = imageName.typeId() == QMetaType::QString ? imageName.toString() : QString();
    const QVariant second = description.value(QStringLiteral("effectName"));
    const QString secondName = second.typeId() == QMetaType::QString ? second.toString() : QString();
    return {CITwoFilter::twoFilterWithFilter(effectName(secondName, description),
                                             matrixOf(description.value(QStringLiteral("colorMarix"))),
                                             std::move(adjustments)),
            key.isEmpty() ? QString() : ZGLocalizedString(key)};
}

QString ZGFilterManager::filterNameAtIndex(qint64 index) const
{
    // Negative indices, indices at or past the count, and kNoFilter all give an empty name.
    return index >= 0 && index < filterCount() ? m_filters.at(index).effectName : QString();
}

std::optional<CITwoFilter> ZGFilterManager::filterAtIndex(qint64 index) const
{
    if (index >= 0 && index < filterCount())
        return m_filters.at(index).filter;
    // Here the index is outside the catalogue, as with kNoFilter. With neutral adjustments there
    // is nothing to draw.
    if (m_adjustments->values().isNeutral())
        return std::nullopt;
    return CITwoFilter(m_adjustments);
}

QImage ZGFilterManager::filterImage(const QImage &image, qint64 index) const
{
    if (index < 0 || index >= filterCount())
        return {};
    // snapshot() gives a ZGFilterChain holding the adjustments as they are now. Its render returns
    // a null picture for a null image.
    return m_filters.at(index).filter.snapshot().render(image);
}

ZGFilterManager::~ZGFilterManager() = default;

void ZGFilterManager::setFilterIndex(qint64 index)
{
    // exchange stores the new index and returns the old one in one atomic step. Choosing the
    // current index again emits nothing and leaves the project unmarked.
    if (m_filterIndex.exchange(index) == index)
        return;
    ZGSetProjectChanged(true);
    emit filterIndexChanged(index);
    emit effectChanged();
}

void ZGFilterManager::resetFilter()
{
    // before is a value copy, so the comparison after the update sees the change.
    const ZGAdjustmentFilters before = m_adjustments->values();
    m_adjustments->update([](ZGAdjustmentFilters &filters) { filters.reset(); });
    // The index is reset first and may emit its own signal pair. The adjustment signals follow
    // only if the reset changed something, so effectChanged can fire twice.
    setFilterIndex(kNoFilter);
    if (!(m_adjustments->values() == before)) {
        ZGSetProjectChanged(true);
        emit adjustmentsChanged();
        emit effectChanged();
    }
}

// filter points at one member of ZGAdjustmentFilters. For example, setExposure(1.5) sets inputEV
// to 1.5f on exposureFilter.
void ZGFilterManager::setAdjustment(ZGImageFilter ZGAdjustmentFilters::*filter, const char *key, double value)
{
    const ZGAdjustmentFilters before = m_adjustments->values();
    // The value is narrowed to float, so a new value whose float equals the stored one counts as
    // no change and emits nothing.
    m_adjustments->update([&](ZGAdjustmentFilters &filters) { (filters.*filter).setValue(key, float(value)); });
    if (m_adjustments->values() == before)
        return;
    ZGSetProjectChanged(true);
    emit adjustmentsChanged();
    emit effectChanged();
}

void ZGFilterManager::setExposure(double ev)
{
    setAdjustment(&ZGAdjustmentFilters::exposureFilter, "inputEV", ev);
}

void ZGFilterManager::setSaturation(double saturation)
{
    setAdjustment(&ZGAdjustmentFilters::colorControls, "inputSaturation", saturation);
}

void ZGFilterManager::setBrightness(double brightness)
{
    setAdjustment(&ZGAdjustmentFilters::colorControls, "inputBrightness", brightness);
}

void ZGFilterManager::setContrast(double contrast)
{
    setAdjustment(&ZGAdjustmentFilters::colorControls, "inputContrast", contrast);
}

void ZGFilterManager::setHue(double radians)
{
    setAdjustment(&ZGAdjustmentFilters::hueFilter, "inputAngle", radians);
}

ZGImageFilter ZGFilterManager::exposureFilter() const
{
    return m_adjustments->values().exposureFilter;
}

ZGImageFilter ZGFilterManager::colorControls() const
{
    return m_adjustments->values().colorControls;
}

ZGImageFilter ZGFilterManager::hueFilter() const
{
    return m_adjustments->values().hueFilter;
}

std::optional<ZGImageFilter> ZGFilterManager::effectName(const QString &name, const QVariantMap &data)
{
    struct Input
    {
        const char *descriptionKey;
        const char *inputKey;
    };
    struct Known
    {
        const char *name;
        // Entries with fewer than three inputs leave the rest zero-initialised, with a null
        // descriptionKey.
        Input inputs[3];
    };
    static const Known known[] = {
        {"CIBloom", {{"Intensity", "inputIntensity"}, {"Radius", "inputRadius"}}},
        {"CIExposureAdjust", {{"EV", "inputEV"}}},
        {"CIColorControls",
         {{"Saturation", "inputSaturation"}, {"Brightness", "inputBrightness"}, {"Contrast", "inputContrast"}}},
        {"CIGammaAdjust", {{"Power", "inputPower"}}},
        {"CISepiaTone", {{"Intensity", "inputIntensity"}}},
        {"CIColorPosterize", {{"Levels", "inputLevels"}}},
    };
    for (const Known &entry : known) {
        if (name != QLatin1String(entry.name))
            continue;
        std::optional<ZGImageFilter> filter = ZGImageFilter::filterWithName(name);
        for (const Input &input : entry.inputs) {
            // The zero-initialised slots are skipped. For example, CIGammaAdjust with Power "0.8"
            // sets inputPower to 0.8, and a missing Power sets it to 0.
            if (input.descriptionKey)
                filter->setValue(input.inputKey,
                             numberOf(data.value(QLatin1String(input.descriptionKey))).value_or(0.f));
        }
        return filter;
    }
    return std::nullopt;
}
