#pragma once

#include <QtGlobal>
#include <optional>

// How a frame picture fills the canvas.
enum ZGSizeMode : quint64 { ZGSizeModeFill = 0, ZGSizeModeFit = 1, ZGSizeModeStretch = 2 };
// The order the frames play in.
enum ZGSeqType : quint64 { ZGSeqTypeNormal = 0, ZGSeqTypeReverse = 1 };
// How the time between frames is given: a delay, or a frame rate.
enum ZGFrameMode : quint64 { ZGFrameModeDelay = 0, ZGFrameModeFPS = 1 };

// The preference store and the settings panel's controls keep the modes as their
// numbers. A number that names no mode (a store edited by hand, a newer version's
// mode) reads as nothing, and the caller uses its default.
std::optional<ZGSizeMode> ZGSizeModeFromNumber(qint64 number);
std::optional<ZGSeqType> ZGSeqTypeFromNumber(qint64 number);
std::optional<ZGFrameMode> ZGFrameModeFromNumber(qint64 number);
