/*
 * Prints one line to a terminal when each step begins and one when it ends. Each line is numbered
 * against the step count given at construction. The end line also gives the time since the last
 * Begin, measured on the monotonic clock. When the stream is not a terminal, nothing is printed at
 * all.
 */
#include "build_progress.h"

#include "text_encoding.h"

#include <string>
#include <time.h>
#include <unistd.h>

namespace quendra {
namespace {

double MonotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

BuildProgress::BuildProgress(std::FILE* out, int stepCount)
    : out_(isatty(fileno(out)) ? out : nullptr), stepCount_(stepCount) {}

void BuildProgress::Begin(const StepInfo& step) {
    // Counted and timed even when nothing is shown, so a caller's Begin and End stay paired either
    // way.
    ++stepNo_;
    startSeconds_ = MonotonicSeconds();
    if (out_ == nullptr) return;
    std::fprintf(out_, "quendra: [%d/%d] %s (%.*s)\n", stepNo_, stepCount_, GbkToUtf8(step.caption).c_str(),
                 static_cast<int>(step.asciiName.size()), step.asciiName.data());
    std::fflush(out_);
}

void BuildProgress::End(bool completed) {
    if (out_ == nullptr) return;
    std::fprintf(out_, "quendra: [%d/%d] %s after %.1f s\n", stepNo_, stepCount_, completed ? "done" : "ended early",
                 MonotonicSeconds() - startSeconds_);
    std::fflush(out_);
}

}  // namespace quendra
