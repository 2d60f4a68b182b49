#include "marker_search.h"

namespace quendra {

std::size_t FindMarker(std::string_view text, std::string_view marker, std::size_t from) {
    if (from > text.size()) return std::string_view::npos;
    // The byte-wise search skips to each place the marker's bytes stand; the
    // walk from the last known boundary tells whether a character begins there.
    std::size_t boundary = from;
    for (std::size_t found; (found = text.find(marker, boundary)) != std::string_view::npos;) {
        while (boundary < found) boundary += MarkerScanCharacterLength(text, boundary);
        if (boundary == found) return found;
    }
    return std::string_view::npos;
}

}  // namespace quendra
