// Reference decoder for the binary code table: fixes the bit order (most
// significant bit of each byte first) and what the table's records mean.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace quendra::pembra {

// Decodes one symbol from `bits` starting at bit `bitPosition` and advances
// the position past its code. Nothing when the bits end inside a code or the
// table does not hold what the code needs; the position is then unspecified.
std::optional<std::uint8_t> DecodeSymbol(std::span<const std::uint8_t> binTable,
                                         std::span<const std::uint8_t> bits,
                                         std::uint32_t& bitPosition);

}  // namespace quendra::pembra
