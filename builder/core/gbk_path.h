// Splitting GBK paths character by character. A byte from 0x81 to 0xFE
// begins a two-byte character whose trail byte may be 0x5C ('\'), as in
// 禱 (B6 5C), so a byte-wise search would cut a name inside a character.
// A trail byte is 0x40 or above: a lead byte before '.' or '\' that is no
// character's (a piece cut from a cell) stands alone. GB18030's four-byte
// characters (lead, digit, lead, digit) are read whole.
#pragma once

#include <cstddef>
#include <string_view>

namespace quendra {

// Where the last character `c` (an ASCII byte) of the text stands, or npos.
std::size_t FindLastCharacter(std::string_view text, char c);

// The path up to, not including, its last '\'; the whole path without one.
std::string_view FolderOfPath(std::string_view path);

// The name after the path's last '\'; the whole path without one.
std::string_view FileNameOf(std::string_view path);

// The name up to, not including, its last '.'; the whole name without one.
std::string_view WithoutExtension(std::string_view name);

// True when the text from the name's last '.' on equals `extension` (".xls")
// without regard to the case of ASCII letters.
bool HasExtension(std::string_view name, std::string_view extension);

// The longest start of the text of at most maxBytes that ends between two
// characters, so that no two-byte character is cut in half.
std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes);

}  // namespace quendra
