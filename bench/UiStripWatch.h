#pragma once

#include <QList>

class ZGFrameStrip;

// What the ui section watches of the real window while a drop loads.

// The strip's rows whose cells lie in its viewport.
QList<int> ZGVisibleStripRows(const ZGFrameStrip &strip);
// How many of those rows show their thumbnail.
int ZGThumbnailsShown(const ZGFrameStrip &strip, const QList<int> &rows);
// Answers the question asked before the project grows past 300 frames with Continue;
// true when the question was showing.
bool ZGAnswerCapacityQuestion();
