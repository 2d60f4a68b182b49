// "合总库": the book information parts "lib1.info", "lib.ind" and
// "lib.info", then the total library "lib.bin" in "all": the library head,
// the directory and fifteen parts copied whole, back to back from offset
// 128. Every offset in the directory counts from the start of "lib.bin".
#pragma once

#include "step.h"

#include <cstdint>
#include <optional>

namespace quendra {

StepOutcome OnMergeLibrary(AppState& app);

// The longest line of "ZhuKu1_unzip.txt" and "Ti1_unzip.txt" that ends in
// CR LF, without its CR LF; nothing, after the file routine's message, when
// either text cannot be read.
std::optional<std::uint64_t> MaxUnpackedLineLength(AppState& app);

}  // namespace quendra
