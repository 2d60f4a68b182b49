#include "key_file_step.h"

#include "scrambled_entry.h"

#include <memory>

namespace quendra {

StepOutcome OnTest(AppState& app) {
    auto keyStream = std::make_unique<KeyStream>();
    std::int32_t result = RebuildKeyFile(app.ui, app.workDir, app.packagePath, app.entryOffset, *keyStream);
    // The message stands whatever came of it; a package that could not be
    // read, or is too short for the entry, still ends the step early.
    app.ui.ShowMessage("Add File HeadOK");
    return result == 0 ? StepOutcome::kCompleted : StepOutcome::kEndedEarly;
}

}  // namespace quendra
