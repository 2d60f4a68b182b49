#include "vocabulary_entry.h"

#include "intermediate_files.h"
#include "menu_lines.h"
#include "text_fields.h"

#include <string>

namespace quendra {
namespace {

std::string_view TitleOf(std::string_view line) { return line.substr(0, line.find('\t')); }

// "A.txt" is the same for the whole walk: it is read by the first call that
// needs it, and again by the next after a read that failed, whose message
// then stands as before. Its lines that hold a title, a TAB and the unit's
// words are the units, none taken yet.
bool ReadUnits(StepState& step, VocabularyUnits& units) {
    if (units.file) return true;
    units.file = ReadAllFile(step.ui, step.workDir, kVocabularyUnitsFile);
    if (!units.file) return false;
    for (std::string_view line : CompleteLines(units.file->view())) {
        if (line.find('\t') != std::string_view::npos) units.lines.push_back(line);
    }
    units.taken.assign(units.lines.size(), false);
    return true;
}

}  // namespace

void WriteVocabularyEntry(StepState& step, std::string_view heading, VocabularyUnits& units) {
    if (!ReadUnits(step, units)) return;
    for (std::size_t k = 0; k < units.lines.size(); ++k) {
        std::string_view title = TitleOf(units.lines[k]);
        if (title != heading || !step.menuLineOpen) continue;
        CloseMenuLine(step);
        WriteMenuLine(step, step.entryLevel, "词汇", MenuEntryType::kVocabularyUnit, TakeRecordNo(step));
        WriteLibraryLine(step, LibraryRecordKind::kVocabulary, units.lines[k].substr(title.size() + 1));
        units.taken[k] = true;
        return;
    }
}

void ReportUnitsWithoutHeading(StepState& step, VocabularyUnits& units) {
    if (!ReadUnits(step, units)) return;
    std::string names;
    int count = 0;
    for (std::size_t k = 0; k < units.lines.size(); ++k) {
        if (units.taken[k]) continue;
        names += (count++ > 0 ? ", \"" : "\"") + std::string(TitleOf(units.lines[k])) + "\"";
    }
    if (count == 0) return;
    step.ui.ShowMessage("词汇表中有" + std::to_string(count) + "个单元没有同名的一级标题, 它们的词汇不在目录中: " +
                        names + " (单元名要与目录E列的一级标题完全相同, 空格也算; 别册的单元不必理会) !");
}

}  // namespace quendra
