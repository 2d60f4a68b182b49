// Conversions at the edge between the GBK core and the UTF-8/UTF-16 world.
#pragma once

#include <string>
#include <string_view>

namespace quendra {

// A byte sequence that is not GBK becomes "?" per bad byte.
std::string GbkToUtf8(std::string_view gbk);

// A character that GBK cannot hold becomes "?", one per character, as the
// code page's default character does.
std::string Utf8ToGbk(std::string_view utf8);
std::string Utf16ToGbk(std::u16string_view utf16);

}  // namespace quendra
