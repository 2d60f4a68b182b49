// Splitting a text line into its fields, trimming blanks, comparing words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quendra {

// The lines of a text that end with CR LF, without their line ends; a last
// line without CR LF is not among them.
std::vector<std::string_view> CompleteLines(std::string_view text);

// The fields of a line (already cut at its line end) between separator
// bytes: the number of separators plus one, or none for an empty line.
// The views point into the line.
std::vector<std::string_view> SplitFields(std::string_view line, char separator);

// Field k, or an empty field when the line has fewer.
std::string_view FieldAt(const std::vector<std::string_view>& fields, std::size_t k);

// The text without its leading and trailing blanks (0x20 only; TAB stays).
std::string_view TrimSpaces(std::string_view text);

// The decimal number at the start of a text: optional blanks (0x20), an
// optional sign, then digits up to the first other byte; 0 without digits.
// A number too large for 64 bits stays at the largest magnitude.
std::int64_t LeadingNumber(std::string_view text);

// Equal when ASCII letters are compared without regard to case; every other
// byte must match exactly.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace quendra
