// Part files of the library written whole or not at all (copying a part is
// CopyRest of the file routines). Paths are the core's (GBK, '\'); failures
// are reported as the file routines report them.
#pragma once

#include "user_interface.h"

#include <string_view>

namespace quendra {

// Removes the file if it is there; a folder of that name stays.
void RemoveFile(std::string_view path);

// Puts the finished file `written` in the place of `path`; "not create %s"
// naming `path` when that fails, and then `written` is removed.
bool ReplaceFile(UserInterface& ui, std::string_view written, std::string_view path);

}  // namespace quendra
