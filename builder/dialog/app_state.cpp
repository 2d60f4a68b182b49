#include "app_state.h"

#include "host_path.h"

#include <filesystem>

namespace quendra {

std::string CurrentWorkingFolder() { return CorePath(std::filesystem::current_path().string()); }

std::string SpreadsheetFolder(std::string_view sheetPath) {
    // A GBK trail byte may be 0x5C, so look for '\' only where a character
    // begins.
    std::size_t lastSeparator = std::string_view::npos;
    for (std::size_t i = 0; i < sheetPath.size(); ++i) {
        auto byte = static_cast<unsigned char>(sheetPath[i]);
        if (byte == '\\') lastSeparator = i;
        if (byte >= 0x81 && byte <= 0xFE) ++i;
    }
    return std::string(sheetPath.substr(0, lastSeparator == std::string_view::npos ? sheetPath.size() : lastSeparator));
}

}  // namespace quendra
