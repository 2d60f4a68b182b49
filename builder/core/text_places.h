// Where the lines of "ZhuKu.txt" and "Ti.txt" stand in the book, so that a
// later step that cannot take a line names the document and the place the
// editor must change, not a line of an intermediate file. "TextPlaces.txt"
// in "all" holds one line per placed text: the text file's name, TAB, the
// 0-based line in it, TAB, the place (GBK, a phrase such as "\"…\\课文一.txt\"
// 文件中第12行\"阅读\"下的文字"), CR LF. Control bytes of the place become '?'.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace quendra {

inline constexpr std::string_view kTextPlacesFile = "TextPlaces.txt";

// Appends the line that records the place, the pieces in turn, for line
// `line` of `textFile`. A step records a place for each text line: the
// pieces spare it making a string of each place first.
void AppendTextPlaceLine(std::string& lines, std::string_view textFile, std::int64_t line,
                         std::initializer_list<std::string_view> place);

// The place recorded for line `line` of `textFile` in the whole text
// `places`; nothing when none is.
std::optional<std::string_view> FindTextPlace(std::string_view places, std::string_view textFile, std::size_t line);

// The place recorded for the first line of `textFile` from `line` on that
// has one or, where none has, for the last line before it: where the book
// stands at a line that has no place of its own. Nothing when the file has
// no place at all.
std::optional<std::string_view> FindTextPlaceNear(std::string_view places, std::string_view textFile,
                                                  std::size_t line);

}  // namespace quendra
