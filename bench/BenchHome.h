#pragma once

#include <QString>

// Gives the benchmark run its own home: settings, application data (the written
// GIFs) and temporary files land in a fresh folder that is removed at the end, so
// a run never reads or changes the user's own files.
class ZGBenchHome
{
public:
    ZGBenchHome();
    ~ZGBenchHome();
    ZGBenchHome(const ZGBenchHome &) = delete;
    ZGBenchHome &operator=(const ZGBenchHome &) = delete;

private:
    QString m_path;
};
