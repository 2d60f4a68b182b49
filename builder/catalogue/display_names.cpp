#include "display_names.h"

#include "file_routines.h"

namespace quendra {

bool LoadDisplayNameConfig(LineState& state) {
    std::string path = state.workDir + "\\" + std::string(kDisplayNameConfigName);
    std::optional<FileBuffer> config = ReadWorkingFile(state.ui, path);
    if (!config) return false;
    state.configText.assign(config->view());
    return true;
}

std::string LookupDisplayName(std::string_view configText, std::string_view name) {
    // Lines end at CR LF or at a line feed alone (a file saved on another system).
    std::size_t firstLineEnd = configText.find('\n');
    if (firstLineEnd == std::string_view::npos) return std::string(name);
    std::string_view rest = configText.substr(firstLineEnd + 1);
    while (!rest.empty()) {
        std::size_t lineEnd = rest.find('\n');
        std::string_view line = rest.substr(0, lineEnd);
        if (lineEnd != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        rest = lineEnd == std::string_view::npos ? std::string_view() : rest.substr(lineEnd + 1);
        std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && line.substr(0, colon) == name) {
            return std::string(line.substr(colon + 1));
        }
    }
    return std::string(name);
}

}  // namespace quendra
