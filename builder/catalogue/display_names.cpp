#include "display_names.h"

#include "file_routines.h"

namespace quendra {

bool LoadDisplayNameConfig(StepState& state) {
    std::string path = state.workDir + "\\" + std::string(kDisplayNameConfigName);
    std::optional<FileBuffer> config = ReadWholeFile(state.ui, path);
    if (!config) return false;
    state.configText.assign(config->view());
    return true;
}

std::string LookupDisplayName(std::string_view configText, std::string_view name) {
    std::size_t firstLineEnd = configText.find("\r\n");
    if (firstLineEnd == std::string_view::npos) return std::string(name);
    std::string_view rest = configText.substr(firstLineEnd + 2);
    while (!rest.empty()) {
        std::size_t lineEnd = rest.find("\r\n");
        std::string_view line = rest.substr(0, lineEnd);
        rest = lineEnd == std::string_view::npos ? std::string_view() : rest.substr(lineEnd + 2);
        std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && line.substr(0, colon) == name) {
            return std::string(line.substr(colon + 1));
        }
    }
    return std::string(name);
}

}  // namespace quendra
