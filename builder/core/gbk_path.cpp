/*
 * Splits and searches GBK paths by stepping one whole character at a time with GbkCharacterLength,
 * so that no match ever falls on a trail byte. Every function returns a view into the text it was
 * given.
 */
#include "gbk_path.h"

#include "text_encoding.h"
#include "text_fields.h"

namespace quendra {

std::size_t FindLastCharacter(std::string_view text, char c) {
    std::size_t found = std::string_view::npos;
    // For "\\禱" the loop matches at 0, then steps by 2 from 1 to 3, passing over禱's 5C trail byte.
    for (std::size_t i = 0; i < text.size(); i += GbkCharacterLength(text, i)) {
        if (text[i] == c) found = i;
    }
    return found;
}

std::string_view FolderOfPath(std::string_view path) {
    // When there is no '\', substr(0, npos) returns the whole path.
    return path.substr(0, FindLastCharacter(path, '\\'));
}

std::string_view FileNameOf(std::string_view path) {
    std::size_t separator = FindLastCharacter(path, '\\');
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string_view WithoutExtension(std::string_view name) {
    return name.substr(0, FindLastCharacter(name, '.'));
}

bool HasExtension(std::string_view name, std::string_view extension) {
    std::size_t dot = FindLastCharacter(name, '.');
    return dot != std::string_view::npos && EqualIgnoringAsciiCase(name.substr(dot), extension);
}

// For "a书b" with 2 bytes allowed: end goes to 1, then the next boundary at 3 exceeds 2, so the
// result is "a".
std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t end = 0;
    while (end < maxBytes) {
        std::size_t next = end + GbkCharacterLength(text, end);
        if (next > maxBytes) break;
        end = next;
    }
    return text.substr(0, end);
}

}  // namespace quendra
