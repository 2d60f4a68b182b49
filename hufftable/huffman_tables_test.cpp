/*
 * Checks the table formats on built codes: counts above the signed 32-bit range printed unsigned,
 * rows ordered by length then value, and the 32-bit limit case, whose binary table is checked
 * field by field and whose text rows show all 32 bits.
 */
#include "huffman_tables.h"

#include "huffman_test_support.h"

#include <gtest/gtest.h>

namespace quendra::pembra {
namespace {

using testing::BuildFromCounts;

TEST(TextTable, CountsBeyondTheSignedRangeStayPositive) {
    // 3,000,000,000 exceeds the signed 32-bit range but fits uint32_t; a gets the 1-bit code 0 and
    // b the code 1.
    const testing::BuiltCode built = BuildFromCounts({{'a', 3'000'000'000u}, {'b', 1}});
    EXPECT_EQ(FormatTextTable(built.entries, built.greatestLength), "97\t3000000000\t0\r\n98\t1\t1\r\n");
}

TEST(TextTable, RowsGoByLengthThenValue) {
    const testing::BuiltCode built = BuildFromCounts({{'a', 2}, {'b', 2}, {'c', 1}});
    // b has length 1, so it comes first although 97 < 98.
    EXPECT_EQ(FormatTextTable(built.entries, built.greatestLength),
              "98\t2\t1\r\n97\t2\t00\r\n99\t1\t01\r\n");
}

TEST(BinTable, ThirtyTwoBitCodesFitTheRecords) {
    const testing::BuiltCode built = BuildFromCounts(testing::CountsOfValues(testing::FibonacciCounts(33)));
    ASSERT_EQ(built.greatestLength, 32);
    const std::vector<std::uint8_t> table = FormatBinTable(built.entries, built.stats, 32);
    // 32 records of 6 bytes, then 33 symbols: 192 + 33 = 225.
    ASSERT_EQ(table.size(), 6u * 32 + 33);
    // Lengths 1 to 31 hold one code each (first code 1), length 32 the values 0 and 1.
    for (int length = 1; length <= 31; ++length) {
        const std::size_t record = 6u * (length - 1);
        EXPECT_EQ(table[record], 1) << length;
        // Each of lengths 1 to 31 holds one symbol, so length L's symbol sits at 192 + L - 1; the
        // low byte of its first code is 1.
        EXPECT_EQ(table[record + 4] | table[record + 5] << 8, 192 + length - 1) << length;
    }
    const std::vector<std::uint8_t> lastRecord(table.begin() + 186, table.begin() + 192);
    // First code 0 and offset 223 = 192 + 31.
    EXPECT_EQ(lastRecord, (std::vector<std::uint8_t>{0, 0, 0, 0, 223, 0}));
    // The first symbol is value 32, the heaviest, with the 1-bit code.
    EXPECT_EQ(table[192], 32);
    EXPECT_EQ(table[223], 0);
    EXPECT_EQ(table[224], 1);
}

TEST(TextTable, LongestCodeIsWrittenWithAllItsBits) {
    const testing::BuiltCode built = BuildFromCounts(testing::CountsOfValues(testing::FibonacciCounts(33)));
    const std::string table = FormatTextTable(built.entries, built.greatestLength);
    // The last rows are the two 32-bit codes: value 0 all zeros, value 1 ending in 1.
    const std::string lastRows = "0\t1\t" + std::string(32, '0') + "\r\n1\t1\t" + std::string(31, '0') + "1\r\n";
    ASSERT_GE(table.size(), lastRows.size());
    EXPECT_EQ(table.substr(table.size() - lastRows.size()), lastRows);
}

}  // namespace
}  // namespace quendra::pembra
