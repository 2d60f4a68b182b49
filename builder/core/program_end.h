// How a program that a step started ended, as a message says it.
#pragma once

#include "child_process.h"

#include <string>
#include <string_view>

namespace quendra {

// Whether it ran and ended with exit status 0.
bool EndedWell(const ChildEnd& end);

// "\"<program>\"" and " could not be run", " ended with exit status N" or
// " was ended by signal N"; `gbkProgramPath` in the core's form.
std::string ProgramEndMessage(std::string_view gbkProgramPath, const ChildEnd& end);

}  // namespace quendra
