#include "vocabulary_entry.h"

#include "file_routines.h"
#include "intermediate_files.h"
#include "menu_lines.h"
#include "text_fields.h"

#include <optional>

namespace quendra {

void WriteVocabularyEntry(StepState& step, std::string_view heading) {
    std::optional<FileBuffer> units = ReadAllFile(step.ui, step.workDir, kVocabularyUnitsFile);
    if (!units) return;
    for (std::string_view line : CompleteLines(units->view())) {
        std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || line.substr(0, tab) != heading || !step.menuLineOpen) continue;
        CloseMenuLine(step);
        WriteMenuLine(step, step.entryLevel, "词汇", MenuEntryType::kVocabularyUnit, TakeRecordNo(step));
        WriteLibraryLine(step, LibraryRecordKind::kVocabulary, line.substr(tab + 1));
        return;
    }
}

}  // namespace quendra
