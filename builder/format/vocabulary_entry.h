// The vocabulary entry of a level-1 heading: the unit of "A.txt" (written by
// the vocabulary step, one line per unit: title TAB first word number TAB
// word count) whose title equals the heading.
#pragma once

#include "file_routines.h"
#include "step_state.h"

#include <optional>
#include <string_view>
#include <vector>

namespace quendra {

// "A.txt" as the walk meets it: the text, read once, its unit lines (a
// title, a TAB and the unit's words) in line order, and which of them a
// heading took.
struct VocabularyUnits {
    std::optional<FileBuffer> file;
    std::vector<std::string_view> lines;  // into `file`
    std::vector<bool> taken;
};

// While the heading line is open and "A.txt" has a unit of its title: the
// heading becomes a branch, the leaf "词汇" follows at step.entryLevel with
// the unit's word range as its kind-5 line. "A.txt" is read at the first
// call, and anew while it cannot be read: the file routine has said so then
// and nothing is written.
void WriteVocabularyEntry(StepState& step, std::string_view heading, VocabularyUnits& units);

// One message that names each unit no heading took, after the last row: a
// title that differs from its heading by a blank loses its words without
// it. Not a failure, since the workbook may hold the units of other
// volumes. "A.txt" is read here when no heading read it.
void ReportUnitsWithoutHeading(StepState& step, VocabularyUnits& units);

}  // namespace quendra
