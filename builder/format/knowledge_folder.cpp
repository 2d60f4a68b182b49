#include "knowledge_folder.h"

#include "book_files.h"
#include "file_routines.h"
#include "folder_identity.h"
#include "gbk_path.h"
#include "host_path.h"
#include "knowledge_file.h"
#include "menu_lines.h"
#include "text_encoding.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quendra {
namespace {

// The folders from the root of the file system down to the one being
// walked (nothing for one that cannot be looked at): a link to any of them
// leads back into the walk.
using FolderPath = std::vector<std::optional<FolderIdentity>>;

// The lines of what a folder holds stand one level below its own; at the
// deepest level it holds none, and says so. The folder ends with '\'.
bool IsTooDeep(StepState& step, std::string_view folder) {
    if (step.entryLevel < kDeepestMenuLevel) return false;
    step.ui.ReportLeftOut("\"" + DisplayPath(folder.substr(0, folder.size() - 1)) + "\" 太深: 目录最多" +
                          std::to_string(kDeepestMenuLevel) + "级, 其中的文件夹和知识文件都没有处理 !");
    return true;
}

// A link back to a folder on the walk's own path, or above its first
// folder, would repeat it without end.
bool LeadsBackUp(StepState& step, const FolderPath& path, const std::optional<FolderIdentity>& identity,
                 std::string_view folder) {
    if (!identity || std::ranges::find(path, identity) == path.end()) return false;
    step.ui.ShowMessage("\"" + DisplayPath(folder) + "\" 指回正在处理的文件夹, 没有进入 !");
    return true;
}

// The folder's name as its menu line shows it: a character of a host name
// that GBK cannot hold becomes "?", and the editor is told which.
std::string FolderTitle(StepState& step, std::string_view parent, std::string_view name) {
    std::u32string outsideGbk;
    std::string title = Utf8ToGbk(GbkToUtf8(name), outsideGbk);
    if (!outsideGbk.empty()) {
        step.ui.ShowMessage("\"" + DisplayPath(std::string(parent) + std::string(name)) + "\" 文件夹名中的字符 " +
                            CharactersForMessage(outsideGbk) + " 不在GBK中, 目录中写成\"?\"");
    }
    return title;
}

// A cell may name its folder with a separator at its end; the folder's name,
// which its branch line shows, is what stands before it.
std::string_view WithoutSeparatorAtItsEnd(std::string_view name) {
    bool endsWithSeparator = !name.empty() && (name.back() == '/' || FindLastCharacter(name, '\\') == name.size() - 1);
    if (endsWithSeparator && name.size() > 1) name.remove_suffix(1);
    return name;
}

void WalkFolder(StepState& step, FormatterState& formatter, FolderPath& path, std::string_view parent,
                std::string_view name) {
    WriteMenuLine(step, step.entryLevel, FolderTitle(step, parent, name), MenuEntryType::kHeading, std::nullopt);
    std::string folder = std::string(parent) + std::string(name) + "\\";
    step.mediaDir = folder;
    if (RefuseLongPath(step.ui, folder)) return;
    FolderListing listing = ReadBookFolder(step.ui, {step.Book(), folder, step.ColumnPlace('M')});
    if (listing.state == FolderState::kMissing) {
        step.ui.ReportLeftOut("找不到\"" + DisplayPath(std::string(parent) + std::string(name)) + "\" 文件夹 !");
    }
    for (const FolderEntry& entry : listing.entries) {
        if (entry.name.starts_with('.')) continue;
        if (entry.isFolder && entry.name.find(".files") != std::string::npos) continue;
        if (!entry.refusal.empty() && (entry.isFolder || entry.name == kKnowledgeFileName)) {
            ReportRefusedEntry(step.ui, folder, entry);
        } else if (entry.isFolder) {
            if (IsTooDeep(step, folder)) return;
            std::optional<FolderIdentity> identity = IdentifyFolder(folder + entry.name);
            if (LeadsBackUp(step, path, identity, folder + entry.name)) continue;
            path.push_back(identity);
            ++step.entryLevel;
            WalkFolder(step, formatter, path, folder, entry.name);
            --step.entryLevel;
            path.pop_back();
            step.mediaDir = folder;
        } else if (entry.name == kKnowledgeFileName) {
            if (IsTooDeep(step, folder)) return;
            FormatKnowledgeFile(step, formatter, entry.name);
        }
    }
}

}  // namespace

void WalkMathSyncFolder(StepState& step, FormatterState& formatter, std::string_view parent, std::string_view name) {
    name = WithoutSeparatorAtItsEnd(name);
    FolderPath path;
    for (const FolderIdentity& identity : IdentifyFolderAndItsParents(std::string(parent) + std::string(name))) {
        path.insert(path.begin(), identity);
    }
    WalkFolder(step, formatter, path, parent, name);
}

}  // namespace quendra
