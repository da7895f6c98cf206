#pragma once

#include "Video/ZGVideoAsset.h"

#include <QImage>
#include <QSize>
#include <memory>

struct AVFrame;
struct SwsContext;

// Turns decoded frames into upright 32-bit pictures: the stream's own colour matrix
// and range (never guessed by the scaler; BT.709 for HD pictures that do not say,
// BT.601 below), scaled down to fit the maximum size, then turned by the asset's
// quarter turns.
class ZGVideoPicture
{
public:
    ZGVideoPicture();
    ~ZGVideoPicture();

    void setMaximumSize(const QSize &size) { m_maximumSize = size; }
    void setAppliesTransform(bool applies) { m_appliesTransform = applies; }

    // Format_ARGB32_Premultiplied (opaque); null when the frame cannot be converted.
    QImage convert(const AVFrame *frame, const ZGVideoAsset &asset);

    // The size a picture of this display size is scaled to: fitted into the maximum
    // size with its aspect ratio kept, each side at least 1.
    static QSize fittedSize(const QSize &size, const QSize &maximum);

private:
    struct ScalerFreer
    {
        void operator()(SwsContext *context) const;
    };
    std::unique_ptr<SwsContext, ScalerFreer> m_scaler;
    // What the scaler's colour tables were last built for.
    struct ColourDetails
    {
        QSize sourceSize;
        int sourceFormat = -1;
        QSize scaledSize;
        int matrix = 0;
        bool fullRange = false;
        bool operator==(const ColourDetails &) const = default;
    };
    ColourDetails m_details;
    QSize m_maximumSize{2000, 2000};
    bool m_appliesTransform = true;
};
