#include "text_places.h"

#include "text_fields.h"

#include <charconv>
#include <iterator>
#include <span>

namespace quendra {

void AppendTextPlaceLine(std::string& lines, std::string_view textFile, std::int64_t line,
                         std::initializer_list<std::string_view> place) {
    char digits[24];
    lines += textFile;
    lines += '\t';
    lines.append(digits, std::to_chars(std::begin(digits), std::end(digits), line).ptr);
    lines += '\t';
    std::size_t start = lines.size();
    for (std::string_view piece : place) lines += piece;
    // A place holds no line end or TAB of its own, so that it stays one field
    // (a loop without a branch, which the compiler makes one of many bytes).
    for (char& byte : std::span(lines).subspan(start)) byte = static_cast<unsigned char>(byte) < 0x20 ? '?' : byte;
    lines += "\r\n";
}

std::optional<std::string_view> FindTextPlace(std::string_view places, std::string_view textFile, std::size_t line) {
    const std::string lineText = std::to_string(line);
    for (std::string_view record : CompleteLines(places)) {
        std::size_t first = record.find('\t');
        std::size_t second = first == std::string_view::npos ? first : record.find('\t', first + 1);
        if (second == std::string_view::npos) continue;
        if (record.substr(0, first) == textFile && record.substr(first + 1, second - first - 1) == lineText) {
            return record.substr(second + 1);
        }
    }
    return std::nullopt;
}

}  // namespace quendra
