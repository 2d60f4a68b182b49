#include "descriptions.h"

#include "file_routines.h"
#include "intermediate_files.h"
#include "marker_search.h"
#include "text_fields.h"

#include <optional>

namespace quendra {

std::string LookupDescription(UserInterface& ui, std::string_view workDir, std::string_view key) {
    std::optional<FileBuffer> contents = ReadAllFile(ui, workDir, kDescriptionsTextFile);
    if (!contents) {
        ui.ShowMessage("打开文件失败!");
        return {};
    }
    std::vector<std::string_view> lines = CompleteLines(contents->view());
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::size_t keyEnd = lines[i].find('\t');
        if (keyEnd == std::string_view::npos) continue;
        if (!HoldsMarker(lines[i].substr(0, keyEnd), key)) continue;
        std::string_view fields = lines[i].substr(keyEnd + 1);
        std::size_t contentEnd = fields.find('\t');
        std::string description(fields.substr(0, contentEnd));
        description += "~~~";
        if (contentEnd != std::string_view::npos) description += fields.substr(contentEnd + 1);
        return description;
    }
    return {};
}

}  // namespace quendra
