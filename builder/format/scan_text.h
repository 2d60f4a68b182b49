// Tests on a document's text. The scans walk it a character at a time and
// find their closing markers where a character begins (marker_search.h), so
// the second byte of a GBK character never takes part in a marker; no test
// or search looks past the text's end.
#pragma once

#include "marker_search.h"

#include <cstddef>
#include <string_view>

namespace quendra {

// Whether `marker` stands at `position`, where a character begins.
inline bool StartsAt(std::string_view text, std::size_t position, std::string_view marker) {
    if (position > text.size() || text.size() - position < marker.size()) return false;
    // Markers are a few bytes long, and most tests fail at the first.
    for (std::size_t k = 0; k < marker.size(); ++k) {
        if (text[position + k] != marker[k]) return false;
    }
    return true;
}

}  // namespace quendra
