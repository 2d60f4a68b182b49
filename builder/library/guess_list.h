// The guess list "Guess.bin": the words of "Guess.txt" sorted with ASCII
// letters folded to lower case, each a 16-bit length (word and NUL), the
// word and a NUL; its index "Guess.ind": a 24-bit count, then the 24-bit
// offset of each record.
#pragma once

#include "app_state.h"
#include "file_routines.h"

namespace quendra {

// Reads "Guess.txt", writes both files and closes them. Words that do not
// fit the 16-bit and 24-bit fields are left out with a message.
void BuildGuessList(AppState& app, OutputFile index, OutputFile list);

}  // namespace quendra
