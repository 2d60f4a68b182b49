#include "topic_documents.h"

#include "descriptions.h"
#include "document_formatter.h"
#include "menu_lines.h"

#include <algorithm>

namespace quendra {

std::optional<Topic> LookupTopic(std::string_view trimmedCell) {
    auto row = std::ranges::find(kTopicKeywordTable, trimmedCell);
    if (row == kTopicKeywordTable.end()) return std::nullopt;
    return static_cast<Topic>(row - kTopicKeywordTable.begin());
}

void CompleteHeadingForTopic(StepState& step, std::optional<Topic> topic) {
    if (!step.menuLineOpen) return;
    if (topic == Topic::kExamPaper) return;
    if (topic == Topic::kExamQuestions) {
        FinishMenuLine(step, MenuEntryType::kQuestionSet, TakeRecordNo(step));
        return;
    }
    CloseMenuLine(step);
    if (topic == Topic::kGrammar) {
        step.entryLevel = step.headingLevel + 1;
        WriteGroupLine(step, SectionTitle::kGrammarLesson);
        step.entryLevel += 1;
    } else if (topic == Topic::kMixed) {
        step.entryLevel = step.headingLevel + 1;
    }
}

void WriteTeacherTipsGroup(StepState& step, bool& groupLineWritten) {
    if (groupLineWritten) return;
    step.entryLevel = step.headingLevel + 1;
    WriteGroupLine(step, SectionTitle::kTeacherTips);
    groupLineWritten = true;
}

std::string EntryTitle(StepState& step, std::string_view key, std::string_view missingMessage) {
    std::string title = LookupDescription(step.ui, step.workDir, key);
    if (title.empty()) step.ui.ShowMessage(missingMessage);
    return title;
}

void FormatTopicDocument(StepState& step, FormatterState& formatter, std::string_view document,
                         std::optional<Topic> topic, bool& groupLineWritten) {
    if (!topic) {
        step.ui.ReportLeftOut("Excel表中的专题栏超出名师、考题、语法、中高考、混排、VX等范围!");
        return;
    }
    if (topic == Topic::kCourseware) return;
    if (topic == Topic::kTeacherNotes) {
        WriteTeacherTipsGroup(step, groupLineWritten);
        step.entryLevel = step.headingLevel + 2;
        WriteMenuLine(step, step.entryLevel, EntryTitle(step, "文档", "没有名师点拨中图文混排文档的内容和简介 !"),
                      MenuEntryType::kTeacherNotes, std::nullopt);
        step.entryLevel += 1;
    }
    FormatDocument(step, formatter, document);
}

}  // namespace quendra
