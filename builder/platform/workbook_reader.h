// The reader behind OpenWorkbook, for bytes already in memory: the fuzz
// target and the tests of damaged files call it without a file.
#pragma once

#include "workbook.h"

#include <memory>
#include <string>
#include <string_view>

namespace quendra {

// `gbkPath` only names the workbook in messages.
std::unique_ptr<Workbook> ReadWorkbook(std::string_view bytes, std::string_view gbkPath, std::string& error);

}  // namespace quendra
