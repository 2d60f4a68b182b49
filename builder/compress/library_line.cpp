#include "library_line.h"

namespace quendra {

LibraryLine SplitLibraryLine(std::string_view line) {
    std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return {line, {}, false};
    return {line.substr(0, tab), line.substr(tab + 1), true};
}

}  // namespace quendra
