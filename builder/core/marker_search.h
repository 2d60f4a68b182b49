// Finding markers in GBK text at character boundaries. A byte from 0x80 up
// takes the next byte with it when that can be a second byte (0x40 up), the
// way the device reads the text: the '@' of 這 (DF 40) and the '~' of 詞
// (D4 7E) are no markers, nor is a two-byte marker across two characters,
// as "¤¤" (A1E8 A1E8) inside 啊琛琚 (B0A1 E8A1 E8A2). A byte below 0x40 is
// never a second byte, so line ends and markers that start with one are
// found wherever a byte-wise search finds them.
#pragma once

#include <cstddef>
#include <string_view>

namespace quendra {

// The bytes of the character at `at`: 2 for a byte from 0x80 up followed by
// a byte from 0x40 up, else 1.
inline std::size_t MarkerScanCharacterLength(std::string_view text, std::size_t at) {
    return static_cast<unsigned char>(text[at]) >= 0x80 && at + 1 < text.size() &&
                   static_cast<unsigned char>(text[at + 1]) >= 0x40
               ? 2
               : 1;
}

// Where `marker` next begins a character at or after `from`, which is where
// a character begins; npos when it does not, or when `from` is past the end.
std::size_t FindMarker(std::string_view text, std::string_view marker, std::size_t from = 0);

// Whether `marker` begins a character of the text.
inline bool HoldsMarker(std::string_view text, std::string_view marker) {
    return FindMarker(text, marker) != std::string_view::npos;
}

}  // namespace quendra
