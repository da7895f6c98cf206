#pragma once

#include <QColor>
#include <QIcon>

// Playback glyphs drawn in one colour, so that they read on the dark toolbar and
// strip bar (the style's own media icons are dark).
enum class ZGMediaGlyph { Play, Stop, SkipBackward, SeekBackward, SeekForward, SkipForward };

QIcon ZGMediaIcon(ZGMediaGlyph glyph, const QColor &colour = Qt::white);
