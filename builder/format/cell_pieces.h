// A catalogue cell that names several media files separates them with the
// full-width semicolon "；" (A3 BB). Each piece is one name; a cell without
// a separator is one piece, and a cell that ends with one has an empty last
// piece.
#pragma once

#include <string_view>
#include <vector>

namespace quendra {

inline constexpr std::string_view kPieceSeparator = "；";

// Splits at every A3 BB pair, also at one made of the trail byte of a
// character and the lead byte of the next (the lesson audio and Flash cells
// have always been split so).
std::vector<std::string_view> SplitAtSeparatorBytes(std::string_view cell);

// Splits at a separator that begins a character (a byte from 0x80 up leads
// a two-byte character). When a match begins inside a character, the next
// match after that character is taken without a further test.
std::vector<std::string_view> SplitAtSeparatorCharacters(std::string_view cell);

}  // namespace quendra
