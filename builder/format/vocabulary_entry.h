// The vocabulary entry of a level-1 heading: the unit of "A.txt" (written by
// the vocabulary step, one line per unit: title TAB first word number TAB
// word count) whose title equals the heading.
#pragma once

#include "step_state.h"

#include <string_view>

namespace quendra {

// While the heading line is open and "A.txt" has a unit of its title: the
// heading becomes a branch, the leaf "词汇" follows at step.entryLevel with
// the unit's word range as its kind-5 line. "A.txt" is read anew for each
// call; when it cannot be read the file routine has said so and nothing is
// written.
void WriteVocabularyEntry(StepState& step, std::string_view heading);

}  // namespace quendra
