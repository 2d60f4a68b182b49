// Part files of the library copied block by block, so that copying a part
// of any size holds one block in memory, and written whole or not at all.
// Paths are the core's (GBK, '\'); failures are reported as the file
// routines report them.
#pragma once

#include "file_routines.h"
#include "user_interface.h"

#include <string_view>

namespace quendra {

// Hands what is left of the file to `out`, all of it when nothing has been
// read yet; false, after "not open %s", when it cannot be read whole.
bool CopyRest(InputFile& file, OutputFile& out);

// Removes the file if it is there; a folder of that name stays.
void RemoveFile(std::string_view path);

// Puts the finished file `written` in the place of `path`; "not create %s"
// naming `path` when that fails, and then `written` is removed.
bool ReplaceFile(UserInterface& ui, std::string_view written, std::string_view path);

}  // namespace quendra
