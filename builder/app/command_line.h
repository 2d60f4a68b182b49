// Running steps without a window:
//   quendra [--sheet PATH] [--cover PATH] [--aid NAME] [--stage NAME]
//           [--package PATH] [--entry-offset N] STEP...
#pragma once

#include "user_interface.h"

#include <string>
#include <vector>

namespace quendra {

inline constexpr int kExitCompleted = 0;
inline constexpr int kExitEndedEarly = 1;
inline constexpr int kExitUsage = 2;

// Runs the steps named by the arguments (UTF-8, without the program name)
// in the current folder and returns the process's exit status.
int RunCommandLine(const std::vector<std::string>& args, UserInterface& ui);

// The usage text with every step the builder knows (UTF-8).
std::string UsageText();

}  // namespace quendra
