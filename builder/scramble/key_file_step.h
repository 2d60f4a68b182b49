// "test": the hidden developer step that rebuilds the key stream of one
// scrambled entry in a finished package into "a.key".
#pragma once

#include "step.h"

namespace quendra {

// Runs on app.packagePath and app.entryOffset and ends with "Add File HeadOK"
// whatever came of it; ends early when the package cannot be read or holds
// no whole random block at that offset.
StepOutcome OnTest(AppState& app);

}  // namespace quendra
