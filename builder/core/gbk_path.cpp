#include "gbk_path.h"

#include "text_fields.h"

namespace quendra {
namespace {

bool IsLeadByte(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte >= 0x81 && byte <= 0xFE;
}

// A byte below 0x40, such as '.' or a digit, never ends a two-byte character.
bool IsTrailByte(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte >= 0x40 && byte <= 0xFE;
}

bool IsDigitByte(char c) { return c >= '0' && c <= '9'; }

// How many bytes the character at `i` takes: two for a lead and a trail
// byte, four for GB18030's lead, digit, lead, digit, else one (a lead byte
// that nothing completes stands alone).
std::size_t CharacterLength(std::string_view text, std::size_t i) {
    if (!IsLeadByte(text[i])) return 1;
    if (i + 1 < text.size() && IsTrailByte(text[i + 1])) return 2;
    if (i + 3 < text.size() && IsDigitByte(text[i + 1]) && IsLeadByte(text[i + 2]) && IsDigitByte(text[i + 3])) {
        return 4;
    }
    return 1;
}

}  // namespace

std::size_t FindLastCharacter(std::string_view text, char c) {
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); i += CharacterLength(text, i)) {
        if (text[i] == c) found = i;
    }
    return found;
}

std::string_view FolderOfPath(std::string_view path) {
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

std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t end = 0;
    while (end < maxBytes) {
        std::size_t next = end + CharacterLength(text, end);
        if (next > maxBytes) break;
        end = next;
    }
    return text.substr(0, end);
}

}  // namespace quendra
