// A line of the main library texts "ZhuKu.txt" and "main.txt": the record
// kind before the first TAB, the payload after it.
#pragma once

#include <string_view>

namespace quendra {

struct LibraryLine {
    std::string_view kind;     // the whole line when it holds no TAB
    std::string_view payload;  // empty when the line holds no TAB
    bool hasTab = false;

    // A text line (kind exactly "1"), whose payload is compressed as text.
    bool IsText() const { return hasTab && kind == "1"; }
};

LibraryLine SplitLibraryLine(std::string_view line);

}  // namespace quendra
