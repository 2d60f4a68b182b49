// "配置.txt" in the working folder lets the editor rename the titles of
// SectionTitleTable. Its first line is not read; every further line is
// name ":" value. The name is the text before the first ':', compared byte
// for byte (a blank before the ':' belongs to the name); the value runs to
// the line end and may hold ':' itself. A line without ':' is skipped, and a
// last line without CR LF is read too; a line may end in a line feed alone.
#pragma once

#include "line_state.h"

#include <string>
#include <string_view>

namespace quendra {

inline constexpr std::string_view kDisplayNameConfigName = "配置.txt";

// Loads "配置.txt" into state.configText; false after the file routine's
// message when it cannot be read.
bool LoadDisplayNameConfig(LineState& state);

// The configured display name of `name`, or `name` itself.
std::string LookupDisplayName(std::string_view configText, std::string_view name);

}  // namespace quendra
