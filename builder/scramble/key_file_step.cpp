#include "key_file_step.h"

#include "scrambled_entry.h"

#include <memory>

namespace quendra {

StepOutcome OnTest(AppState& app) {
    auto keyStream = std::make_unique<KeyStream>();
    RebuildKeyFile(app.ui, app.workDir, app.packagePath, app.entryOffset, *keyStream);
    app.ui.ShowMessage("Add File HeadOK");
    return StepOutcome::kCompleted;
}

}  // namespace quendra
