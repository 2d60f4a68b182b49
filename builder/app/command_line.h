// Running steps without a window, or opening the dialog without a step:
//   quendra [--sheet PATH] [--cover PATH] [--aid NAME] [--stage NAME]
//           [--package PATH] [--entry-offset N] STEP...
//   quendra --help | --version
#pragma once

#include "user_interface.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quendra {

inline constexpr int kExitCompleted = 0;
inline constexpr int kExitEndedEarly = 1;
inline constexpr int kExitUsage = 2;

// Opens the dialog with the settings of the step "test" (the package path in
// the core's form) and returns the process's exit status.
using OpenDialog = std::function<int(const std::string& packagePath, std::uint32_t entryOffset)>;

// Runs the steps named by the arguments (UTF-8, without the program name)
// in the current folder and returns the process's exit status. Arguments
// that name no step, and give at most --package and --entry-offset, open
// the dialog instead when `openDialog` is given; what they leave open comes
// from QUENDRA_TEST_PACKAGE and QUENDRA_TEST_ENTRY_OFFSET.
int RunCommandLine(const std::vector<std::string>& args, UserInterface& ui, const OpenDialog& openDialog = {});

// The usage text with every step the builder knows (UTF-8).
std::string UsageText();

// "quendra VERSION" and a line end.
std::string VersionText();

}  // namespace quendra
