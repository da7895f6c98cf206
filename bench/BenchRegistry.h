#pragma once

#include <QStringList>
#include <functional>
#include <vector>

// A benchmark section registers itself from its own source file:
//   static const bool registered = ZGRegisterBench("effects", &runEffectsBench);
// and answers false when it could not run.
struct ZGBenchSection
{
    const char *name;
    std::function<bool(const QStringList &args)> run;
};

std::vector<ZGBenchSection> &ZGBenchSections();
bool ZGRegisterBench(const char *name, std::function<bool(const QStringList &args)> run);
