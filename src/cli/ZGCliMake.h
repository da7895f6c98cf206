#pragma once

#include "ZGCliOptions.h"

#include <cstdio>

// Runs `loopsmith-cli make`: loads the files by the app's rules, composes and writes
// the GIF to the output path (which only ever holds a complete file). Messages and
// progress go to err. Answers the exit code: 0 written, 1 failed.
int ZGRunMake(const ZGCliMakeOptions &options, std::FILE *err);

// Runs `loopsmith-cli effects`: one line per catalogue effect, "index<TAB>name".
// Answers 0, or 1 with a message on err when there is no catalogue to list.
int ZGRunEffects(std::FILE *out, std::FILE *err);
