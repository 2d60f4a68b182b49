// Columns L and P of a catalogue row: a lab file named in GBK quotes “…”,
// with an optional hands-on text after the first closing quote that begins a
// character (not the A1 B1 across 小比), or a hands-on text alone (L); the
// Flash lab (P), which takes the place of the hands-on text (a text beside
// it is reported as left out).
//
// A lab file ("实验室" below the spreadsheet folder, extension wtb or htb) is
// stored plain as a record titled with the opening quote and the name
// without its extension, and "ShiYan.dat" holds its offset. The device
// opens one lab per book: a later lab is packed but not recorded.
#pragma once

#include "step_state.h"

#include <string_view>

namespace quendra {

enum class LabOutcome { kDone, kStepEnds };

// The lab and Flash lab cells of a row; `labRecorded` tells whether the
// book's lab offset is written. A lab file that cannot be read ends the step.
// A lab name that cannot be taken, and a hands-on text beside a Flash lab,
// are reported as left out, beginning with `labPlace`, which names the lab
// cell's row and text.
[[nodiscard]] LabOutcome WriteLabColumns(StepState& step, bool& labRecorded, std::string_view lab,
                                         std::string_view flashLab, std::string_view labPlace);

}  // namespace quendra
