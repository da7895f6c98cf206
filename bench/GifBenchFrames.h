#pragma once

#include <QImage>
#include <QList>
#include <QString>

// Frames and measurements for the "gif" benchmark section.

// A photo-like scene (soft light, textures, grain and a few hard-edged shapes) wider
// than the frames, so that frames can pan across it.
QImage ZGBenchScene(QSize frameSize);

// Frame index of count: the scene panned from left to right, as a camera would.
QImage ZGBenchPanFrame(const QImage &scene, QSize frameSize, int index, int count);

// The picture at a time (seconds) of a clip as a camera films it: a photo-like scene
// the camera holds still, then pans across (from 3 to 7 s) and holds again, people-sized
// shapes walking across, a ball bouncing, light that breathes a little and fresh sensor
// grain (seeded by grainSeed) in every picture.
QImage ZGBenchVideoFrame(const QImage &scene, QSize frameSize, double seconds, quint32 grainSeed);

// Photos from a folder, each filling the frame (cut to its aspect ratio), repeated in
// turn until count frames; empty when the folder has no readable photo.
QList<QImage> ZGBenchPhotoFrames(const QString &folder, QSize frameSize, int count);

// Mean over frames of the PSNR (dB) of the GIF's shown frames against the composed
// ones; the GIF is decoded with giflib and its frames composited as a viewer would.
// 0 when the file cannot be read or has another number of frames.
double ZGBenchMeanPsnr(const QString &gifPath, const QList<QImage> &composed);
