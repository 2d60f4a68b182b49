// The entries that belong to a catalogue row as a whole: lesson audio
// (column K), Flash (I), VX courseware (N), Flash lab (P) and hands-on text
// (L). Each writes its menu leaf where it owns one, its library line, and
// the records of the files that the cell names, found in fixed folders
// below state.sheetDir. The offset of a record goes into the library line
// before its file is read; a file that cannot be read (or is too long)
// leaves a record of its title alone, so the offset still names a whole
// record, and the cell's later files are not packed.
//
// The walk calls them with no menu line open.
#pragma once

#include "step_state.h"

#include <string_view>

namespace quendra {

// At the first call of a level-1 section (state.lessonOpen clear): the leaf
// "课文" at state.entryLevel and the begun kind-4 line. Then a sound and a
// lyrics record for each lesson of the cell, their offsets appended in
// pairs. The walk ends the line.
void PackLessonAudio(StepState& state, std::string_view cell);

// The Flash records of the cell, their offsets appended to the kind-2 line
// that the walk has begun after its "a" leaf; ends that line.
void PackFlash(StepState& state, std::string_view cell);

// The courseware file that the cell names, extension included, stored plain
// whatever its type, and its kind-2 line. The walk has completed the
// heading line as the courseware leaf.
void PackCourseware(StepState& state, std::string_view cell);

// The group line "实践探究", the Flash lab leaf and its kind-2 line with the
// cell's Flash records, each titled with its name as the cell writes it.
void PackFlashLab(StepState& state, std::string_view cell);

// The group line "实践探究", the hands-on leaf and its kind-1 line with the
// text exactly as passed.
void WriteHandsOnText(StepState& state, std::string_view text);

}  // namespace quendra
