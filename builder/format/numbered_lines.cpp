#include "numbered_lines.h"

#include "menu_lines.h"

namespace quendra {

bool LeafAwaitsLine(const StepState& step) { return step.libraryLines < step.recordNo; }

void SettleLibraryLines(StepState& step) {
    if (step.libraryLineOpen) EndLibraryLine(step);
    while (LeafAwaitsLine(step)) {
        BeginLibraryLine(step, LibraryRecordKind::kQuestions);
        EndLibraryLine(step);
    }
}

std::int32_t TakeLeafNumber(StepState& step) {
    SettleLibraryLines(step);
    return TakeRecordNo(step);
}

}  // namespace quendra
