#include "knowledge_folder.h"

#include "file_routines.h"
#include "host_path.h"
#include "knowledge_file.h"
#include "menu_lines.h"

#include <string>

namespace quendra {

void WalkMathSyncFolder(StepState& step, FormatterState& formatter, std::string_view parent, std::string_view name) {
    WriteMenuLine(step, step.entryLevel, name, MenuEntryType::kHeading, std::nullopt);
    std::string folder = std::string(parent) + std::string(name) + "\\";
    step.mediaDir = folder;
    // The path only grows, so a tree that loops back on itself ends here.
    if (RefuseLongPath(step.ui, folder)) return;
    for (const FolderEntry& entry : ListFolder(folder)) {
        if (entry.name.starts_with('.')) continue;
        if (entry.isFolder) {
            if (entry.name.find(".files") != std::string::npos) continue;
            ++step.entryLevel;
            WalkMathSyncFolder(step, formatter, folder, entry.name);
            --step.entryLevel;
            step.mediaDir = folder;
        } else if (entry.name == kKnowledgeFileName) {
            FormatKnowledgeFile(step, formatter, entry.name);
        }
    }
}

}  // namespace quendra
