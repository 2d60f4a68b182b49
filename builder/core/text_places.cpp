#include "text_places.h"

#include "text_fields.h"

#include <algorithm>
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

namespace {

struct PlaceRecord {
    std::size_t line;
    std::string_view place;
};

// The record of a line of `textFile`; nothing for another file's or a line
// without its three fields.
std::optional<PlaceRecord> RecordOf(std::string_view record, std::string_view textFile) {
    std::size_t first = record.find('\t');
    std::size_t second = first == std::string_view::npos ? first : record.find('\t', first + 1);
    if (second == std::string_view::npos || record.substr(0, first) != textFile) return std::nullopt;
    std::string_view number = record.substr(first + 1, second - first - 1);
    std::size_t line = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), line);
    if (error != std::errc{} || end != number.data() + number.size() || number.empty()) return std::nullopt;
    return PlaceRecord{line, record.substr(second + 1)};
}

}  // namespace

std::optional<std::string_view> FindTextPlace(std::string_view places, std::string_view textFile, std::size_t line) {
    for (std::string_view record : CompleteLines(places)) {
        std::optional<PlaceRecord> found = RecordOf(record, textFile);
        if (found && found->line == line) return found->place;
    }
    return std::nullopt;
}

std::optional<std::string_view> FindTextPlaceNear(std::string_view places, std::string_view textFile,
                                                  std::size_t line) {
    std::optional<PlaceRecord> from;
    std::optional<PlaceRecord> before;
    for (std::string_view record : CompleteLines(places)) {
        std::optional<PlaceRecord> found = RecordOf(record, textFile);
        if (!found) continue;
        if (found->line >= line) {
            if (!from || found->line < from->line) from = found;
        } else if (!before || found->line > before->line) {
            before = found;
        }
    }
    if (from) return from->place;
    if (before) return before->place;
    return std::nullopt;
}

}  // namespace quendra
