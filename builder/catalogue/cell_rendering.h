// How one workbook cell becomes one field of the exported texts, and which
// fields cannot stand in a TAB-separated line.
#pragma once

#include "workbook.h"

#include <optional>
#include <string>
#include <string_view>

namespace quendra {

// Longest field of the catalogue text. The steps here read a field of any
// length; the limit is a rule of the catalogue's form that editors keep to,
// and the export refuses a longer cell with a message that names it.
inline constexpr std::size_t kMaxCatalogueFieldBytes = 4095;

// Text as stored; a number as its decimal truncated toward zero; anything
// else (empty, boolean, date, money, error) as an empty field.
std::string RenderCell(const CellValue& cell);

// The same, except that an empty cell counts as the number 0.
std::string RenderCellEmptyAsZero(const CellValue& cell);

// Why a field would break the line it stands in: a TAB, or a CR LF pair,
// where every reader splits lines (a lone CR or LF is written as stored);
// or more than `maxBytes` where its readers limit the field. Nothing when
// it is sound.
std::optional<std::string> FieldFault(std::string_view field, std::optional<std::size_t> maxBytes);

// Removes from the field every byte below 0x20 but TAB (refused above), CR
// and LF (line breaks, which the texts' readers take as such) and returns
// them, each once, as "\x00, \x1F" in the order first met; "" when there
// is none. A NUL would end a title on the device, which reads titles as C
// strings, and 0x01, 0x02 and 0x11 are marks of the texts. No GBK trail
// byte lies below 0x40, so no character loses a byte.
std::string DropControlBytes(std::string& field);

// The column's letters as the editor sees them: 1 is "A", 27 is "AA".
std::string ColumnLetters(int column);

}  // namespace quendra
