#include "question_lines.h"

#include "document_messages.h"
#include "intermediate_files.h"
#include "menu_lines.h"
#include "numbered_lines.h"

#include <algorithm>
#include <string>

namespace quendra {
namespace {

constexpr std::string_view kNoStem = "中的前一个题少了题干 !";

// The question line to number the question in: the open one, or a new one
// for a leaf that awaits its line. False when there is none.
bool ReadyQuestionLine(StepState& step) {
    if (LeafAwaitsLine(step)) {
        if (step.libraryLineOpen) EndLibraryLine(step);
        BeginLibraryLine(step, LibraryRecordKind::kQuestions);
    }
    return step.libraryLineOpen;
}

void WriteQuestionLine(StepState& step, const StructureState& structure) {
    std::string line;
    for (std::size_t row = 0; row < kQuestionFieldCount; ++row) {
        if (row > 0) line += '\t';
        line += structure.questionField[row];
    }
    line += "\r\n";
    if (step.questionFile) step.questionFile->Write(line);
}

bool EmitIfItHasItsStem(StepState& step, FormatterState& formatter) {
    if (formatter.structure.questionField[kStemField].empty()) return false;
    EmitQuestion(step, formatter);
    return true;
}

}  // namespace

void ClearQuestionFields(StructureState& structure) {
    for (std::string& field : structure.questionField) field.clear();
}

void TakeQuestionType(StepState& step, FormatterState& formatter, std::string_view paragraph,
                      std::int32_t paragraphLine) {
    StructureState& structure = formatter.structure;
    std::size_t mark = paragraph.find('\x11');
    std::string_view type = paragraph.substr(0, mark);
    auto row = std::ranges::find(kQuestionTypeTable, type, &QuestionType::type);
    if (row != kQuestionTypeTable.end()) {
        structure.questionField[kTypeField] = row->code;
    } else {
        ReportDocumentLeftOutAt(step, formatter, formatter.lineNo, "题型不对!");
    }
    if (mark == std::string_view::npos) return;
    std::string_view offset = paragraph.substr(mark + 1);
    offset = offset.substr(0, offset.find('\x11'));
    structure.questionField[kSoundField] = WithoutTabs(step, formatter, std::string(offset), paragraphLine);
}

void EmitQuestion(StepState& step, FormatterState& formatter) {
    StructureState& structure = formatter.structure;
    if (step.menuLineOpen) FinishMenuLine(step, MenuEntryType::kQuestionSet, TakeLeafNumber(step));
    if (ReadyQuestionLine(step)) {
        RecordTextPlace(step, kQuestionTextFile, step.questionNo, {structure.questionPlace});
        WriteQuestionLine(step, structure);
        AppendLibraryNumber(step, step.questionNo++);
    } else {
        ReportDocumentLeftOut(step, formatter, "中的前一个题没有目录项, 已略去 !" + structure.headingClosedNote);
    }
    ClearQuestionFields(structure);
    structure.questionOpen = false;
}

void WriteOpenQuestion(StepState& step, FormatterState& formatter) {
    if (!EmitIfItHasItsStem(step, formatter)) ReportDocumentLeftOut(step, formatter, kNoStem);
}

void EndQuestionSet(StepState& step) {
    if (step.libraryLineOpen) EndLibraryLine(step);
}

void EndQuestionGroup(StepState& step, FormatterState& formatter, StemlessQuestion stemless) {
    if (!formatter.structure.questionOpen) return;
    if (!EmitIfItHasItsStem(step, formatter)) {
        if (stemless == StemlessQuestion::kLeftOut) {
            ReportDocumentLeftOut(step, formatter, kNoStem);
        } else if (stemless == StemlessQuestion::kStaysOpen) {
            ShowDocumentMessage(step, formatter, kNoStem);
        }
    }
    if (step.libraryLineOpen) EndLibraryLine(step);
}

}  // namespace quendra
