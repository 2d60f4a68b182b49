/*
 * Checks DecodeSymbol against tables made by FormatBinTable: a hand-packed example, round trips of
 * every present code for 200 random count sets and for Fibonacci counts with 25- and 32-bit codes,
 * and failures for bits that stop inside a code and for tables cut short. BitWriter packs codes in
 * the order the decoder reads them, and ExpectEveryCodeDecodes also checks the bit position after
 * each symbol.
 */
#include "huffman_decoder.h"

#include "huffman_tables.h"
#include "huffman_test_support.h"

#include <gtest/gtest.h>

#include <random>

namespace quendra::pembra {
namespace {

using testing::BuildFromCounts;
using testing::BuiltCode;

std::vector<std::uint8_t> BinTableOf(const BuiltCode& built) {
    return FormatBinTable(built.entries, built.stats, built.greatestLength);
}

// Packs codes most significant bit first, as the encoder does.
class BitWriter {
public:
    // Writes the code from bit length - 1 down; a new zero byte starts whenever the bit count
    // reaches a byte boundary, and bit k of a byte is set with 0x80 >> k.
    void Append(std::uint32_t code, int length) {
        for (int bit = length - 1; bit >= 0; --bit) {
            if (bitCount_ % 8 == 0) bytes_.push_back(0);
            if ((code >> bit) & 1u) bytes_.back() |= static_cast<std::uint8_t>(0x80u >> (bitCount_ % 8));
            ++bitCount_;
        }
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::uint32_t bitCount() const { return bitCount_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint32_t bitCount_ = 0;
};

// Encodes every present value once and decodes the whole stream back.
void ExpectEveryCodeDecodes(const BuiltCode& built) {
    const std::vector<std::uint8_t> table = BinTableOf(built);
    BitWriter writer;
    std::vector<std::pair<std::uint8_t, std::uint32_t>> valuesAndEnds;
    for (int value = 0; value < kSymbolCount; ++value) {
        const SymbolEntry& entry = built.entries[value];
        if (entry.count == 0) continue;
        writer.Append(entry.code, entry.codeLength);
        // Keeps the bit count after each code, which is where the decoder's position must stand
        // after that symbol.
        valuesAndEnds.emplace_back(static_cast<std::uint8_t>(value), writer.bitCount());
    }
    std::uint32_t position = 0;
    for (const auto& [value, end] : valuesAndEnds) {
        EXPECT_EQ(DecodeSymbol(table, writer.bytes(), position), value);
        EXPECT_EQ(position, end);
    }
}

TEST(DecodeSymbol, DecodesTheFiveByteExample) {
    const std::vector<std::uint8_t> table = BinTableOf(BuildFromCounts({{'a', 2}, {'b', 2}, {'c', 1}}));
    // b is 1, c is 01, a is 00; the three trailing zero bits are never read.
    const std::vector<std::uint8_t> bits = {0b1'01'00'000};  // b, c, a
    std::uint32_t position = 0;
    EXPECT_EQ(DecodeSymbol(table, bits, position), 'b');
    EXPECT_EQ(position, 1u);
    EXPECT_EQ(DecodeSymbol(table, bits, position), 'c');
    EXPECT_EQ(position, 3u);
    EXPECT_EQ(DecodeSymbol(table, bits, position), 'a');
    EXPECT_EQ(position, 5u);
}

TEST(DecodeSymbol, DecodesEveryCodeOfRandomInputs) {
    // A fixed seed gives the same counts in each round on every run.
    std::mt19937 random(20261217);
    for (int round = 0; round < 200; ++round) {
        std::map<int, std::uint32_t> counts;
        // Between 1 and 256 distinct values with counts up to a random spread, so spreads of 1
        // give all-equal counts and large spreads give uneven ones.
        const int distinct = std::uniform_int_distribution<int>(1, kSymbolCount)(random);
        const std::uint32_t spread = std::uniform_int_distribution<std::uint32_t>(1, 100'000)(random);
        std::uniform_int_distribution<int> value(0, kSymbolCount - 1);
        std::uniform_int_distribution<std::uint32_t> count(1, spread);
        while (static_cast<int>(counts.size()) < distinct) counts[value(random)] = count(random);
        SCOPED_TRACE(round);
        ExpectEveryCodeDecodes(BuildFromCounts(counts));
    }
}

TEST(DecodeSymbol, DecodesTheLongestCodesOfSkewedInputs) {
    for (int distinct : {26, 33}) {
        SCOPED_TRACE(distinct);
        const BuiltCode built = BuildFromCounts(testing::CountsOfValues(testing::FibonacciCounts(distinct)));
        // 26 and 33 values give 25- and 32-bit codes, the longest the table holds.
        ASSERT_EQ(built.greatestLength, distinct - 1);
        ExpectEveryCodeDecodes(built);
    }
}

TEST(DecodeSymbol, BitsEndingInsideACodeGiveNothing) {
    const BuiltCode built = BuildFromCounts(testing::CountsOfValues(testing::FibonacciCounts(26)));
    const std::vector<std::uint8_t> table = BinTableOf(built);
    // Sixteen zero bits are a prefix of value 0's code, so decoding from 0 runs out; from 16 no
    // bit is left at all.
    const std::vector<std::uint8_t> bits = {0, 0};  // value 0 needs 25 bits
    std::uint32_t position = 0;
    EXPECT_EQ(DecodeSymbol(table, bits, position), std::nullopt);
    position = 16;
    EXPECT_EQ(DecodeSymbol(table, bits, position), std::nullopt);
}

TEST(DecodeSymbol, TruncatedTableGivesNothing) {
    const BuiltCode built = BuildFromCounts({{'a', 4}, {'b', 1}, {'c', 1}, {'d', 1}, {'e', 1}});
    std::vector<std::uint8_t> table = BinTableOf(built);
    // e is 011: 0 is below length 1's first code 1, 01 is below length 2's first code 2, and 011
    // meets length 3's first code 0, so the symbol is at offset 19 + 3.
    const std::vector<std::uint8_t> bits = {0b0110'0000};  // e, 011
    std::uint32_t position = 0;
    ASSERT_EQ(DecodeSymbol(table, bits, position), 'e');

    // 12 bytes keep only the records of lengths 1 and 2, so reading length 3's record fails.
    table.resize(12);  // record 3 is gone
    position = 0;
    EXPECT_EQ(DecodeSymbol(table, bits, position), std::nullopt);
    table = BinTableOf(built);
    // 21 bytes keep offsets 0 to 20, so e's symbol at offset 22 is out of range.
    table.resize(21);  // the symbol of e is gone
    position = 0;
    EXPECT_EQ(DecodeSymbol(table, bits, position), std::nullopt);
}

}  // namespace
}  // namespace quendra::pembra
