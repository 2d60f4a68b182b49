// The two small texts that name the book: line 2 of the editor's
// "flag.txt" in the spreadsheet folder, and line 1 of "Version.txt", which
// the catalogue walk writes into "all".
#pragma once

#include "app_state.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quendra {

// book number TAB package name [TAB further book information]
struct FlagLine {
    std::int64_t bookNumber = 0;  // the leading number of field 1
    std::string packageName;
    std::string bookInformation;  // fields 3 onwards with their TABs
};

// The path of "flag.txt" in the spreadsheet folder.
std::string FlagFilePath(const AppState& app);

// Shows "没有输入Excel文件！" when the spreadsheet folder is empty,
// "打开文件失败!" after the file routine's message, or a message naming
// the file when it has no line 2 with a package name.
std::optional<FlagLine> ReadFlagLine(AppState& app);

// edition TAB subject TAB grade
struct VersionLine {
    std::string edition;
    std::string subject;
    std::string grade;  // the rest of the line
};

// Only the file routine's message on failure.
std::optional<VersionLine> ReadVersionLine(AppState& app);

}  // namespace quendra
