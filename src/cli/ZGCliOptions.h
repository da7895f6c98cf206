#pragma once

#include "Model/ZGProjectModes.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

// A text or sticker overlay asked for on the command line, in the order given.
struct ZGCliOverlay
{
    enum Kind { Text, Sticker } kind = Text;
    QString value; // the text, or the sticker's picture file
    std::optional<QRectF> frame;
    std::optional<double> angleDegrees;
    qint64 start = 1;
    std::optional<qint64> end; // unset: up to the last frame
    std::optional<QColor> textColor;
    std::optional<QColor> outlineColor;
    bool noOutline = false;
    bool shadow = false;
    std::optional<double> opacityPercent;
};

// A movie to take frames from: its clip (seconds) sampled by rate or by count.
struct ZGCliVideo
{
    QString path;
    double clipStart = 0;
    std::optional<double> clipEnd; // unset: the movie's end
    std::optional<qint64> rate;
    std::optional<qint64> count;
};

// What `loopsmith-cli make` was asked to do. Unset values take the application's
// registered defaults, never the user's preferences.
struct ZGCliMakeOptions
{
    QString output;
    QStringList files;
    std::optional<QSizeF> size;
    std::optional<ZGSizeMode> sizeMode;
    std::optional<QColor> fillColor;
    std::optional<double> delay; // seconds
    std::optional<qint64> fps;
    bool reverse = false;
    std::optional<bool> optimized;
    std::optional<int> lossy;
    bool noInterframe = false;
    std::optional<qint64> maxSize; // bytes
    std::optional<qint64> effectIndex;
    std::optional<double> exposure;
    std::optional<double> saturation;
    std::optional<double> brightness;
    std::optional<double> contrast;
    std::optional<double> hue;
    QList<ZGCliOverlay> overlays;
    std::optional<ZGCliVideo> video;
};

struct ZGCliCommand
{
    enum Kind { Make, Effects, Help, Version } kind = Help;
    ZGCliMakeOptions make;
    QString helpTopic; // Help: the command asked about ("make", "effects"); empty for all
};

// Parses the arguments after the program name. On bad usage answers nothing and
// puts the reason in error.
std::optional<ZGCliCommand> ZGParseCliArguments(const QStringList &args, QString *error);

// Everything `loopsmith-cli --help` prints; the manual page is made from it.
QString ZGCliUsage();
// The part of the usage about one command ("make", "effects", "help"); empty for
// a command that does not exist.
QString ZGCliCommandUsage(const QString &command);
