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

// The same, adding to `outsideGbk` each character that became "?", in order
// (U+FFFD for UTF-8 bytes that make no character; a UTF-16 surrogate
// without its other half as itself, so that it is not taken for a
// character that GBK lacks).
std::string Utf8ToGbk(std::string_view utf8, std::u32string& outsideGbk);
std::string Utf16ToGbk(std::u16string_view utf16, std::u32string& outsideGbk);

// A surrogate, U+D800 to U+DFFF: half of a UTF-16 pair, a character only
// with its other half.
bool IsSurrogate(char32_t unit);

// Characters for a message, each once in the order first met, as the
// character itself (in GB18030, which messages show) and its code point:
// "\"X\" (U+1F600), \"Y\" (U+20BB7)"; a surrogate, which no text can show,
// as its code point alone.
std::string CharactersForMessage(std::u32string_view characters);

// A host path for the core: GBK bytes for every character GBK holds,
// GB18030's four bytes for any other. Only a byte that is not UTF-8 becomes "?".
std::string Utf8ToGb18030(std::string_view utf8);

// Well-formed UTF-8: no stray or missing continuation byte, no overlong
// form, no surrogate, nothing above U+10FFFF.
bool IsUtf8(std::string_view bytes);

// How many bytes the character at `i` of a core text takes: two for a
// lead byte (0x81 to 0xFE) and a trail byte (0x40 to 0xFE; a trail byte may
// be 0x5C, '\'), four for GB18030's lead, digit, lead, digit, else one (a
// lead byte that nothing completes stands alone).
std::size_t GbkCharacterLength(std::string_view text, std::size_t i);

// Well-formed GBK as the core reads it: a byte from 0x81 to 0xFE and a
// trail byte (0x40 to 0x7E or 0x80 to 0xFE) make one character, any other
// byte but 0xFF is one.
bool IsGbk(std::string_view bytes);

}  // namespace quendra
