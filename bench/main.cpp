// loopsmith-bench: runs every registered benchmark section, or the ones named on
// the command line (`loopsmith-bench effects gif --photos DIR`).
#include "BenchRegistry.h"
#include "ZGTestHome.h"
#include "Platform/ZGPictureMemory.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    ZGReturnLargeBuffersToTheSystem();
    // Settings, written GIFs and scratch files stay in a folder of this run, which
    // also runs on the offscreen platform unless told otherwise.
    ZGTestHome home;
    // Widgets need a QApplication (the ui section makes the real main window); it
    // runs headless on the offscreen platform like the rest.
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QStringList wanted;
    while (!args.isEmpty() && !args.first().startsWith(QLatin1Char('-')))
        wanted.append(args.takeFirst());
    int failures = 0;
    for (const ZGBenchSection &section : ZGBenchSections()) {
        if (!wanted.isEmpty() && !wanted.contains(QString::fromUtf8(section.name)))
            continue;
        std::printf("\n== %s ==\n", section.name);
        std::fflush(stdout);
        failures += section.run(args) ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
