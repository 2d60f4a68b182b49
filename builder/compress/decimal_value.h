// Decimal numbers in the texts, read as the C library's atoi reads them.
#pragma once

#include <cstdint>
#include <string_view>

namespace quendra {

// The number at the start of the text: leading white space, an optional
// sign, then digits up to the first other character; 0 when there are none.
// Beyond 32 bits, the low 32 bits of what LeadingNumber reads.
std::int32_t DecimalValue(std::string_view text);

}  // namespace quendra
