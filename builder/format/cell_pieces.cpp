#include "cell_pieces.h"

#include <cstddef>

namespace quendra {
namespace {

// Where the walk from the text's start, one character at a time, first
// reaches or passes `at`.
std::size_t CharacterBoundaryAtOrAfter(std::string_view text, std::size_t at) {
    std::size_t walk = 0;
    while (walk < at) walk += static_cast<unsigned char>(text[walk]) >= 0x80 ? 2 : 1;
    return walk;
}

std::size_t BoundaryMatch(std::string_view rest) {
    std::size_t match = rest.find(kPieceSeparator);
    if (match == std::string_view::npos) return match;
    std::size_t walk = CharacterBoundaryAtOrAfter(rest, match);
    return walk == match ? match : rest.find(kPieceSeparator, walk);
}

template <typename FindSeparator>
std::vector<std::string_view> Split(std::string_view cell, FindSeparator find) {
    std::vector<std::string_view> pieces;
    for (std::size_t match; (match = find(cell)) != std::string_view::npos;
         cell.remove_prefix(match + kPieceSeparator.size())) {
        pieces.push_back(cell.substr(0, match));
    }
    pieces.push_back(cell);
    return pieces;
}

}  // namespace

std::vector<std::string_view> SplitAtSeparatorBytes(std::string_view cell) {
    return Split(cell, [](std::string_view rest) { return rest.find(kPieceSeparator); });
}

std::vector<std::string_view> SplitAtSeparatorCharacters(std::string_view cell) {
    return Split(cell, BoundaryMatch);
}

}  // namespace quendra
