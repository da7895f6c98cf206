/*
 * Keeps sections in a function-local static, so static registrations from any file find the list
 * already built.
 */
#include "BenchRegistry.h"

std::vector<ZGBenchSection> &ZGBenchSections()
{
    static std::vector<ZGBenchSection> sections;
    return sections;
}

bool ZGRegisterBench(const char *name, std::function<bool(const QStringList &args)> run)
{
    ZGBenchSections().push_back({name, std::move(run)});
    return true;
}
