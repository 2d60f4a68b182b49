#include "text_places.h"

#include "text_fields.h"

#include <algorithm>
#include <charconv>

namespace quendra {

std::string TextPlaceLine(std::string_view textFile, std::int64_t line, std::string_view place) {
    std::string text(place);
    // A place holds no line end or TAB of its own, so that it stays one field.
    std::ranges::replace_if(text, [](char byte) { return static_cast<unsigned char>(byte) < 0x20; }, '?');
    return std::string(textFile) + "\t" + std::to_string(line) + "\t" + text + "\r\n";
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
