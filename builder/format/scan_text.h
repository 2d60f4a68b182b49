// Byte-wise tests on a document's text. Every byte is taken on its own, so
// the trail byte of a GBK character can take part in a marker; no test or
// search looks past the text's end.
#pragma once

#include <cstddef>
#include <string_view>

namespace quendra {

inline bool StartsAt(std::string_view text, std::size_t position, std::string_view marker) {
    if (position > text.size() || text.size() - position < marker.size()) return false;
    // Markers are a few bytes long, and most tests fail at the first.
    for (std::size_t k = 0; k < marker.size(); ++k) {
        if (text[position + k] != marker[k]) return false;
    }
    return true;
}

// Where `marker` next stands at or after `from`, or npos.
inline std::size_t FindFrom(std::string_view text, std::string_view marker, std::size_t from) {
    return from > text.size() ? std::string_view::npos : text.find(marker, from);
}

}  // namespace quendra
