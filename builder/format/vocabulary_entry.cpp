#include "vocabulary_entry.h"

#include "file_routines.h"
#include "intermediate_files.h"
#include "menu_lines.h"
#include "text_fields.h"

#include <optional>

namespace quendra {
namespace {

// The lines of "A.txt" that hold a title, a TAB and the unit's words.
std::vector<std::string_view> UnitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::string_view line : CompleteLines(text)) {
        if (line.find('\t') != std::string_view::npos) lines.push_back(line);
    }
    return lines;
}

std::string_view TitleOf(std::string_view line) { return line.substr(0, line.find('\t')); }

// "A.txt" is the same for the whole walk: its titles are noted once, none
// taken yet.
void NoteUnits(VocabularyUnits& units, const std::vector<std::string_view>& lines) {
    if (units.read) return;
    units.read = true;
    for (std::string_view line : lines) units.titles.emplace_back(TitleOf(line));
    units.taken.assign(lines.size(), false);
}

}  // namespace

void WriteVocabularyEntry(StepState& step, std::string_view heading, VocabularyUnits& units) {
    std::optional<FileBuffer> file = ReadAllFile(step.ui, step.workDir, kVocabularyUnitsFile);
    if (!file) return;
    std::vector<std::string_view> lines = UnitLines(file->view());
    NoteUnits(units, lines);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::string_view title = TitleOf(lines[k]);
        if (title != heading || !step.menuLineOpen) continue;
        CloseMenuLine(step);
        WriteMenuLine(step, step.entryLevel, "词汇", MenuEntryType::kVocabularyUnit, TakeRecordNo(step));
        WriteLibraryLine(step, LibraryRecordKind::kVocabulary, lines[k].substr(title.size() + 1));
        if (k < units.taken.size()) units.taken[k] = true;
        return;
    }
}

void ReportUnitsWithoutHeading(StepState& step, VocabularyUnits& units) {
    if (!units.read) {
        std::optional<FileBuffer> file = ReadAllFile(step.ui, step.workDir, kVocabularyUnitsFile);
        if (!file) return;
        NoteUnits(units, UnitLines(file->view()));
    }
    std::string names;
    int count = 0;
    for (std::size_t k = 0; k < units.titles.size(); ++k) {
        if (units.taken[k]) continue;
        names += (count++ > 0 ? ", \"" : "\"") + units.titles[k] + "\"";
    }
    if (count == 0) return;
    step.ui.ShowMessage("词汇表中有" + std::to_string(count) + "个单元没有同名的一级标题, 它们的词汇不在目录中: " +
                        names + " (单元名要与目录E列的一级标题完全相同, 空格也算; 别册的单元不必理会) !");
}

}  // namespace quendra
