/*
 * Decodes one symbol of a canonical code by growing the code one bit at a time, most significant
 * first. At each length L it reads the first code from record L - 1; a code at or above it is
 * complete, and its distance from that first code indexes the symbols that start at the record's
 * offset. Otherwise one more bit is appended and the next length is tried.
 */
#include "huffman_decoder.h"

#include "huffman_code.h"

namespace quendra::pembra {
namespace {

// First code in 4 bytes, then the symbol offset in 2 bytes, both little-endian.
constexpr std::size_t kLengthRecordSize = 6;

// Reads from the last byte down, so the byte at `at` ends least significant; the caller checks the
// range first.
std::uint32_t ReadLittleEndian(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[at + i];
    return value;
}

// Bit k of a byte is read as (byte >> (7 - k)) & 1, so bit 0 is the most significant; past the
// last byte there is nothing.
std::optional<std::uint32_t> NextBit(std::span<const std::uint8_t> bits, std::uint32_t& position) {
    if (position / 8 >= bits.size()) return std::nullopt;
    const std::uint32_t bit = (bits[position / 8] >> (7 - position % 8)) & 1u;
    ++position;
    return bit;
}

}  // namespace

std::optional<std::uint8_t> DecodeSymbol(std::span<const std::uint8_t> binTable,
                                         std::span<const std::uint8_t> bits,
                                         std::uint32_t& bitPosition) {
    std::optional<std::uint32_t> bit = NextBit(bits, bitPosition);
    if (!bit) return std::nullopt;
    std::uint32_t code = *bit;
    // The record of length L is the (L-1)-th; a complete code of length L is
    // one that is not below that length's first code.
    for (std::size_t length = 1; length <= static_cast<std::size_t>(kMaxCodeLength); ++length) {
        const std::size_t record = kLengthRecordSize * (length - 1);
        if (record + kLengthRecordSize > binTable.size()) return std::nullopt;
        const std::uint32_t firstCode = ReadLittleEndian(binTable, record, 4);
        // For the five-byte table, bit 1 meets length 1's first code 1 and gives offset 12 + 0,
        // 'b'; bits 01 fail at length 1, then code 1 meets length 2's first code 0 and gives
        // offset 13 + 1, 'c'.
        if (code >= firstCode) {
            const std::size_t symbolAt = ReadLittleEndian(binTable, record + 4, 2) + std::size_t{code - firstCode};
            if (symbolAt >= binTable.size()) return std::nullopt;
            return binTable[symbolAt];
        }
        if (!(bit = NextBit(bits, bitPosition))) return std::nullopt;
        code = 2 * code + *bit;
    }
    return std::nullopt;
}

}  // namespace quendra::pembra
