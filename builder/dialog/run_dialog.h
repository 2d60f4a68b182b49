// Opening the main dialog. This header keeps Qt out of its includers.
#pragma once

#include "step.h"

#include <cstdint>
#include <span>
#include <string>

namespace quendra {

// Whether a window can be opened at all: a display, or a Qt platform chosen.
bool DisplayAvailable();

// Runs the main dialog over the steps in the current folder, the working
// folder, until the editor closes it; returns the process's exit status.
// The hidden step "test" works on `packagePath` (core form) at `entryOffset`.
int RunDialog(int& argc, char** argv, std::span<const StepInfo> steps, const std::string& packagePath,
              std::uint32_t entryOffset);

}  // namespace quendra
