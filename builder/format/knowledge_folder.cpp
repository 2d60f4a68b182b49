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
    FolderListing listing = ReadFolder(step.ui, folder);
    if (listing.state == FolderState::kMissing) {
        step.ui.ReportLeftOut("找不到\"" + DisplayPath(std::string(parent) + std::string(name)) + "\" 文件夹 !");
    }
    for (const FolderEntry& entry : listing.entries) {
        if (entry.name.starts_with('.')) continue;
        if (entry.isFolder && entry.name.find(".files") != std::string::npos) continue;
        if (!entry.refusal.empty() && (entry.isFolder || entry.name == kKnowledgeFileName)) {
            ReportRefusedEntry(step.ui, folder, entry);
        } else if (entry.isFolder) {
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
