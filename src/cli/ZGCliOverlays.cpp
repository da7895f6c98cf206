/*
 * Builds the text and sticker overlays asked for on the command line and adds them to the overlay
 * manager. Two helpers handle what is special to each kind: text styling, and reading and placing
 * a sticker. The loop then applies angle, frame range and opacity to either kind. Overlays are
 * added in reverse so that the first one given ends up on top. A sticker whose picture cannot be
 * read is reported on err and left out, and the other overlays still go in.
 */
#include "ZGCliOverlays.h"

#include "Overlays/ZGImage.h"
#include "Overlays/ZGOverlayManager.h"
#include "Overlays/ZGText.h"

#include <QTextDocument>
#include <cmath>

namespace {

std::shared_ptr<ZGOverlay> makeText(const ZGCliOverlay &spec, QSizeF canvas)
{
    // A text given its own box is fitted to that box as a new text is to the canvas.
    auto text = std::make_shared<ZGText>(spec.value, spec.frame ? spec.frame->size() : canvas);
    QTextDocument &document = text->textStorage();
    // The range covers the whole text, measured in QString units from 0 to its size.
    const ZGTextRange all{0, qint64(spec.value.size())};
    if (spec.textColor)
        ZGApplyTextFillColor(document, all, *spec.textColor);
    if (spec.outlineColor)
        ZGApplyTextStrokeColor(document, all, *spec.outlineColor);
    // No outline is set as a stroke width of zero. It is applied after any outline colour.
    if (spec.noOutline)
        ZGApplyTextStrokeWidth(document, all, 0);
    // A given box replaces the default placement, and its height is then matched to the contents.
    if (spec.frame) {
        text->setFrame(*spec.frame);
        text->setHeightToMatchContents();
    }
    text->setShadowEnabled(spec.shadow);
    return text;
}

std::shared_ptr<ZGOverlay> makeSticker(const ZGCliOverlay &spec, QSizeF canvas, std::FILE *err)
{
    auto sticker = std::make_shared<ZGImage>(spec.value);
    // The default placement on the canvas runs first, so that a given frame replaces it.
    if (!sticker->placeOnCanvas(canvas)) {
        std::fprintf(err, "loopsmith-cli: skipped sticker %s: the picture cannot be read\n", qPrintable(spec.value));
        return nullptr;
    }
    if (spec.frame)
        sticker->setFrame(*spec.frame);
    return sticker;
}

} // namespace

void ZGAddCliOverlays(const QList<ZGCliOverlay> &overlays, QSizeF canvas, ZGOverlayManager &manager,
                      std::FILE *err)
{
    // Each added overlay goes on top, so add the first given last.
    for (qsizetype i = overlays.size() - 1; i >= 0; --i) {
        const ZGCliOverlay &spec = overlays.at(i);
        const std::shared_ptr<ZGOverlay> overlay
            = spec.kind == ZGCliOverlay::Text ? makeText(spec, canvas) : makeSticker(spec, canvas, err);
        if (!overlay)
            continue;
        if (spec.angleDegrees)
            overlay->setAngle(*spec.angleDegrees * M_PI / 180.0);
        // The start is always set, with 1 as the default; the end is set only when one was given.
        overlay->setStart(spec.start);
        if (spec.end)
            overlay->setEnd(*spec.end);
        if (spec.opacityPercent)
            overlay->setOpacity(*spec.opacityPercent / 100.0);
        manager.addOverlay(overlay);
    }
}
