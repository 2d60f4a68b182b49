// Descriptions of catalogue entries from "目录内容.txt" in "all": a header
// line, then key TAB content TAB introduction per line.
#pragma once

#include "user_interface.h"

#include <string>
#include <string_view>

namespace quendra {

// content~~~introduction of the first line whose key holds `key` where a
// character begins ("第五课牡丹" does not hold "文档" across 课牡丹); further
// TABs stay in the introduction. The file
// is read anew for each call. Empty when no line matches, and after the file
// routine's message and "打开文件失败!" when the file cannot be read.
//
// A line needs at least one TAB to describe anything: a line of the key
// alone is skipped, and a missing introduction is empty ("content~~~").
// Only lines ending in CR LF after the header count, so a file without any
// CR LF describes nothing.
std::string LookupDescription(UserInterface& ui, std::string_view workDir, std::string_view key);

}  // namespace quendra
