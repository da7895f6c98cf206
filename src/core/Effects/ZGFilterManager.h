#pragma once

#include "CITwoFilter.h"
#include "ZGFilterData.h"
#include "ZGSharedAdjustments.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QVariantMap>
#include <atomic>
#include <limits>
#include <memory>
#include <optional>

// The effect catalogue and the one colour effect of the project: the chosen
// catalogue entry (filterIndex) and the five adjustments. The catalogue is loaded
// once, from the effect files (XML property lists) below the folder it is given.
//
// Choices and adjustments are made on the main thread, and each one that changes
// the effect is announced (effectChanged after the finer signals) and marks the
// project changed. Any thread may ask for a composite and render through its own
// copy.
class ZGFilterManager : public QObject
{
    Q_OBJECT

public:
    // No catalogue entry chosen.
    static constexpr qint64 kNoFilter = std::numeric_limits<qint64>::max();

    // The process-wide manager, made on first use from the resource folder
    // "Image Effect" (ZGResourcePath) and never destroyed.
    static ZGFilterManager &filterManager();

    // A manager with the catalogue below folder (every ".xml" file, subfolders
    // included, in path order), no entry chosen and neutral adjustments.
    explicit ZGFilterManager(const QString &catalogueFolder);

    ~ZGFilterManager() override;

    [[nodiscard]] qint64 filterCount() const { return m_filters.size(); }
    [[nodiscard]] const QList<ZGFilterData> &filters() const { return m_filters; }
    // The entry's display name; empty for an index out of range.
    [[nodiscard]] QString filterNameAtIndex(qint64 index) const;

    // The composite to draw with: the entry's for an index in the catalogue; else
    // none while the adjustments are neutral, or an empty composite that applies
    // just the adjustments. The caller gets its own copy.
    [[nodiscard]] std::optional<CITwoFilter> filterAtIndex(qint64 index) const;

    // The image through the entry's composite (with the current adjustments), for
    // thumbnails; null for an index out of range or a null image.
    [[nodiscard]] QImage filterImage(const QImage &image, qint64 index) const;

    [[nodiscard]] qint64 filterIndex() const { return m_filterIndex.load(); }
    // Stored as given; kNoFilter means no catalogue entry.
    void setFilterIndex(qint64 index);

    // No entry chosen, every adjustment neutral.
    void resetFilter();

    // The adjustments, stored as 32-bit floats, neither clamped nor redrawn.
    void setExposure(double ev);
    void setSaturation(double saturation);
    void setBrightness(double brightness);
    void setContrast(double contrast);
    void setHue(double radians);

    [[nodiscard]] ZGImageFilter exposureFilter() const;
    [[nodiscard]] ZGImageFilter colorControls() const;
    [[nodiscard]] ZGImageFilter hueFilter() const;

    // An entry's second filter from its name and description dictionary:
    // "CIBloom" (Intensity, Radius), "CIExposureAdjust" (EV), "CIColorControls"
    // (Saturation, Brightness, Contrast), "CIGammaAdjust" (Power), "CISepiaTone"
    // (Intensity), "CIColorPosterize" (Levels). A missing or unreadable parameter
    // reads as 0. None for any other name.
    [[nodiscard]] static std::optional<ZGImageFilter> effectName(const QString &name, const QVariantMap &data);

    // The catalogue entry an effect file's description makes: its second filter
    // ("effectName"), its "colorMarix" and its display name ("imageName", looked up
    // in the strings table). Unreadable parts are left out.
    [[nodiscard]] static ZGFilterData entryOfDescription(const QVariantMap &description,
                                                         std::shared_ptr<const ZGSharedAdjustments> adjustments);

signals:
    // Another catalogue entry (kNoFilter: none) was chosen.
    void filterIndexChanged(qint64 index);
    // One or more of the five adjustments changed.
    void adjustmentsChanged();
    // After either of the above: the effect every frame is drawn with changed.
    void effectChanged();

private:
    void loadCatalogue(const QString &folder);
    void setAdjustment(ZGImageFilter ZGAdjustmentFilters::*filter, const char *key, double value);

    QList<ZGFilterData> m_filters;
    std::shared_ptr<ZGSharedAdjustments> m_adjustments = std::make_shared<ZGSharedAdjustments>();
    // Chosen on the main thread, read by the GIF writer in the background.
    std::atomic<qint64> m_filterIndex = kNoFilter;
};
