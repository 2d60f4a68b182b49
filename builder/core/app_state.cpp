#include "app_state.h"

#include "gbk_path.h"
#include "host_path.h"

#include <filesystem>

namespace quendra {

std::string CurrentWorkingFolder() { return CorePath(std::filesystem::current_path().string()); }

std::string SpreadsheetFolder(std::string_view sheetPath) { return std::string(FolderOfPath(sheetPath)); }

}  // namespace quendra
