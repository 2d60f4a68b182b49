#include "formatter_state.h"

namespace quendra {

void FormatterState::AppendToParagraph(std::string_view bytes) {
    if (paragraph.empty() && !bytes.empty()) paragraphLine = lineNo;
    paragraph += bytes;
}

void ResetForDocument(StepState& step, FormatterState& formatter) {
    StructureState& structure = formatter.structure;
    structure.paperState = PaperState::kNone;
    structure.catalogueMode = false;
    structure.setState = SetState::kNone;
    structure.syncHeaderDone = false;
    structure.examHeadingOpen = step.menuLineOpen;
    step.menuLineOpen = false;
    formatter.paragraph.clear();
    formatter.style = StyleState{};
    formatter.lineNo = 0;
}

}  // namespace quendra
