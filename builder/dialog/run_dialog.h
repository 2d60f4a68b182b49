// Opening the main dialog. This header keeps Qt out of its includers.
#pragma once

#include "step.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace quendra {

// Whether a window can be opened at all: a display, or a Qt platform chosen.
bool DisplayAvailable();

// Called instead of the toolkit's abort when the window system that the
// environment names cannot be reached, with why (UTF-8); the process then
// ends with the status that it returns.
using DisplayFailure = std::function<int(const std::string& why)>;

// Runs the main dialog over the steps in the current folder, the working
// folder, until the editor closes it; returns the process's exit status.
// The hidden step "test" works on `packagePath` (core form) at `entryOffset`.
int RunDialog(int& argc, char** argv, std::span<const StepInfo> steps, const std::string& packagePath,
              std::uint32_t entryOffset, const DisplayFailure& cannotOpenDisplay);

}  // namespace quendra
