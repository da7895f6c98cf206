// Build tool: renders the application icon into the hicolor theme's fixed sizes.
//   loopsmith-icons ICON.svg NAME OUTDIR   writes OUTDIR/hicolor/NxN/apps/NAME.png
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char **argv)
{
    // Set before QGuiApplication is constructed, so the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fputs("usage: loopsmith-icons ICON.svg NAME OUTDIR\n", stderr);
        return 2;
    }
    QSvgRenderer svg(args.at(1));
    if (!svg.isValid()) {
        std::fprintf(stderr, "loopsmith-icons: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    // Each size scales the whole SVG into the square image.
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        // The image's memory starts uninitialised; the transparent fill gives clean alpha where
        // the SVG draws nothing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        // The painter must end before the image is saved.
        painter.end();
        const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(args.at(3)).arg(side);
        // The first size that fails stops the tool with status 1, leaving the sizes written before
        // it in place.
        if (!QDir().mkpath(folder) || !image.save(folder + QLatin1Char('/') + args.at(2) + QStringLiteral(".png"))) {
            std::fprintf(stderr, "loopsmith-icons: cannot write into %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
