// Conversions at the edge between the GBK core and the UTF-8/UTF-16 world.
//
// Texts for the device are GBK. Paths cross the edge as GB18030, which is
// GBK wherever GBK holds the character and gives every other character four
// bytes (lead, digit, lead, digit: never a '\' byte), so a host path of any
// characters survives the round trip and every GBK path stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace quendra {

// GBK text, or a core path with GB18030's four-byte characters, to UTF-8.
// A byte sequence that is neither becomes "?" per bad byte.
std::string GbkToUtf8(std::string_view gbk);

// Text for the device: a character that GBK cannot hold becomes "?", one per
// character, as the code page's default character does.
std::string Utf8ToGbk(std::string_view utf8);
std::string Utf16ToGbk(std::u16string_view utf16);

// A host path for the core: GBK bytes for every character GBK holds,
// GB18030's four bytes for any other. Only a byte that is not UTF-8 becomes "?".
std::string Utf8ToGb18030(std::string_view utf8);

}  // namespace quendra
