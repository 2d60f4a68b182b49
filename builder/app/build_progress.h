// What a whole book build shows on a terminal: which step of how many is
// running and how long each took, one line each on standard error between
// the steps' own messages. Silent when standard error is not a terminal.
#pragma once

#include "step.h"

#include <cstdio>

namespace quendra {

class BuildProgress {
public:
    BuildProgress(std::FILE* out, int stepCount);
    void Begin(const StepInfo& step);
    void End(bool completed);

private:
    std::FILE* out_;  // null when nothing is shown
    int stepCount_;
    int stepNo_ = 0;
    double startSeconds_ = 0;
};

}  // namespace quendra
