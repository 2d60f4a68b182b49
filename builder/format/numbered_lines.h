// Keeping "Menu.txt" and "ZhuKu.txt" in step while a document is formatted:
// leaf k of the menu names line k of the library. A question set's leaf is
// written before its questions, so its library line follows later and may
// stay open over several keywords; these settle such lines before the next
// leaf and at the end of a document.
#pragma once

#include "step_state.h"

#include <cstdint>

namespace quendra {

// A leaf has been written whose library line is not yet begun.
bool LeafAwaitsLine(const StepState& step);

// Ends a library line left open and gives every leaf still waiting an empty
// question line ("3"), the kind of the only leaves that wait.
void SettleLibraryLines(StepState& step);

// The number of a new leaf, after settling the lines before it.
std::int32_t TakeLeafNumber(StepState& step);

}  // namespace quendra
