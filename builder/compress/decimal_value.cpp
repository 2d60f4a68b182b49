/*
 * Skips atoi's white space, then reads the low 32 bits of LeadingNumber's result as a signed
 * value.
 */
#include "decimal_value.h"

#include "text_fields.h"

#include <algorithm>

namespace quendra {

std::int32_t DecimalValue(std::string_view text) {
    std::size_t start = std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size());
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(LeadingNumber(text.substr(start))));
}

}  // namespace quendra
