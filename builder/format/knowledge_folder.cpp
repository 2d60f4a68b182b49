#include "knowledge_folder.h"

#include "file_routines.h"
#include "host_path.h"
#include "knowledge_file.h"
#include "menu_lines.h"

#include <string>

namespace quendra {
namespace {

// The lines of what a folder holds stand one level below its own; at the
// deepest level it holds none, and says so. The folder ends with '\'.
bool IsTooDeep(StepState& step, std::string_view folder) {
    if (step.entryLevel < kDeepestMenuLevel) return false;
    step.ui.ReportLeftOut("\"" + DisplayPath(folder.substr(0, folder.size() - 1)) + "\" 太深: 目录最多" +
                          std::to_string(kDeepestMenuLevel) + "级, 其中的文件夹和知识文件都没有处理 !");
    return true;
}

}  // namespace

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
            if (IsTooDeep(step, folder)) return;
            ++step.entryLevel;
            WalkMathSyncFolder(step, formatter, folder, entry.name);
            --step.entryLevel;
            step.mediaDir = folder;
        } else if (entry.name == kKnowledgeFileName) {
            if (IsTooDeep(step, folder)) return;
            FormatKnowledgeFile(step, formatter, entry.name);
        }
    }
}

}  // namespace quendra
