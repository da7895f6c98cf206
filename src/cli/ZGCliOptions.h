#pragma once

#include <QColor>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

// What `loopsmith-cli make` was asked to do. Unset values take the application's
// registered defaults, never the user's preferences.
struct ZGCliMakeOptions
{
    QString output;
    QStringList files;
    std::optional<QSizeF> size;
    std::optional<quint64> sizeMode;
    std::optional<QColor> fillColor;
    std::optional<double> delay; // seconds
    std::optional<qint64> fps;
    bool reverse = false;
    std::optional<bool> optimized;
    std::optional<qint64> effectIndex;
    std::optional<double> exposure;
    std::optional<double> saturation;
    std::optional<double> brightness;
    std::optional<double> contrast;
    std::optional<double> hue;
};

struct ZGCliCommand
{
    enum Kind { Make, Effects, Help } kind = Help;
    ZGCliMakeOptions make;
};

// Parses the arguments after the program name. On bad usage answers nothing and
// puts the reason in error.
std::optional<ZGCliCommand> ZGParseCliArguments(const QStringList &args, QString *error);

QString ZGCliUsage();
