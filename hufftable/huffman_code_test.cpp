/*
 * Checks the code builder in three layers: the tie rule of SelectTwoSmallest on node arrays built
 * in the test, the lengths, stats and codes that the shared BuildFromCounts helper yields for
 * small count sets and for Fibonacci counts that push the greatest length to 24, 25, 32 and 33,
 * and CountByteFrequencies on real files in a scratch folder. Only the node arrays are made by
 * hand; every other code case starts from a map of byte value to count.
 */
#include "huffman_code.h"

#include "huffman_test_support.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quendra::pembra {
namespace {

using testing::BuildFromCounts;
using testing::CountsOfValues;
using testing::FibonacciCounts;

// --- SelectTwoSmallest: the tie rule every table depends on ---

struct SelectionCase {
    const char* name;
    std::vector<std::uint32_t> weights;
    // When given, it has one entry per weight; an empty vector leaves every node parentless.
    std::vector<int> parents;  // 0: parentless
    NodePair expected;
};

void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

class SelectTwoSmallestTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(SelectTwoSmallestTest, PicksTheLightestParentlessNodesLowestIndexFirst) {
    const SelectionCase& c = GetParam();
    std::vector<TreeNode> nodes(c.weights.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        nodes[i].weight = c.weights[i];
        nodes[i].parent = c.parents.empty() ? 0 : c.parents[i];
    }
    // The last index passed is the final node, so every node of the case is a candidate.
    const NodePair pick = SelectTwoSmallest(nodes, static_cast<int>(nodes.size()) - 1);
    EXPECT_EQ(pick.first, c.expected.first);
    EXPECT_EQ(pick.second, c.expected.second);
}

// In LightestLast the weight-1 node 2 comes first, then node 0 wins the tie of two 2s; in
// ParentedNodesSkipped nodes 0 and 1 have parents, so the weights 5 and 7 give {3, 2}; in
// WeightsCompareUnsigned 5 is lightest and 0x80000000 comes next, which holds only when weights
// are read as unsigned.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectTwoSmallestTest,
    ::testing::Values(
        SelectionCase{"AllEqual", {1, 1, 1}, {}, {0, 1}},
        SelectionCase{"LightestLast", {2, 2, 1}, {}, {2, 0}},
        SelectionCase{"EqualLaterNodeDoesNotReplace", {3, 1, 1}, {}, {1, 2}},
        SelectionCase{"LeafBeatsEquallyLightInternalNode", {1, 2, 2, 2}, {4, 0, 4, 0}, {1, 3}},
        SelectionCase{"ParentedNodesSkipped", {0, 0, 7, 5}, {4, 4, 0, 0}, {3, 2}},
        SelectionCase{"WeightsCompareUnsigned", {0x80000000u, 5, 0xFFFFFFFFu}, {}, {1, 0}}),
    [](const ::testing::TestParamInfo<SelectionCase>& tested) { return std::string(tested.param.name); });

// --- Code lengths and canonical codes ---

struct Code {
    int value;
    int length;
    std::uint32_t code;
};

struct CodeCase {
    const char* name;
    std::map<int, std::uint32_t> counts;
    std::vector<Code> expected;
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class CanonicalCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(CanonicalCodeTest, GivesTheExpectedLengthsAndCodes) {
    const CodeCase& c = GetParam();
    const testing::BuiltCode built = BuildFromCounts(c.counts);
    // Only the values listed in expected are checked.
    for (const Code& expected : c.expected) {
        SCOPED_TRACE(expected.value);
        EXPECT_EQ(built.entries[expected.value].codeLength, expected.length);
        EXPECT_EQ(built.entries[expected.value].code, expected.code);
    }
}

// In FiveBytesAABBC b alone gets 1 bit with code 1 while a and c share length 2 from code 00, so
// the shorter code takes the larger number; in LengthWithoutCodes length 2 is empty, yet a's code
// 1 and the 3-bit codes 000 to 011 stay prefix-free.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanonicalCodeTest,
    ::testing::Values(
        CodeCase{"FiveBytesAABBC", {{'a', 2}, {'b', 2}, {'c', 1}}, {{'a', 2, 0b00}, {'b', 1, 0b1}, {'c', 2, 0b01}}},
        CodeCase{"LeafWinsTieAgainstNode",
                 {{'a', 1}, {'b', 1}, {'c', 2}, {'d', 2}},
                 {{'a', 2, 0b00}, {'b', 2, 0b01}, {'c', 2, 0b10}, {'d', 2, 0b11}}},
        CodeCase{"LengthWithoutCodes",
                 {{'a', 4}, {'b', 1}, {'c', 1}, {'d', 1}, {'e', 1}},
                 {{'a', 1, 0b1}, {'b', 3, 0b000}, {'c', 3, 0b001}, {'d', 3, 0b010}, {'e', 3, 0b011}}},
        CodeCase{"TwoValuesSmallerValueGetsZero", {{'a', 9}, {'z', 1}}, {{'a', 1, 0}, {'z', 1, 1}}},
        CodeCase{"LoneValueGetsOneBit", {{'x', 3}}, {{'x', 1, 0}}}),
    [](const ::testing::TestParamInfo<CodeCase>& tested) { return std::string(tested.param.name); });

// Equal counts for all 256 values give every value 8 bits, and byte order within that length makes
// each code equal to its value.
TEST(CanonicalCode, AllValuesEquallyOftenAreTheirOwnEightBitCodes) {
    std::map<int, std::uint32_t> counts;
    for (int value = 0; value < kSymbolCount; ++value) counts[value] = 3;
    const testing::BuiltCode built = BuildFromCounts(counts);
    EXPECT_EQ(built.greatestLength, 8);
    for (int value = 0; value < kSymbolCount; ++value) {
        EXPECT_EQ(built.entries[value].codeLength, 8);
        EXPECT_EQ(built.entries[value].code, static_cast<std::uint32_t>(value));
    }
}

// The expected numbers fit halving from the longest length: length 3 holds four codes from 0, so
// length 2 starts at (0 + 4) / 2 = 2; it holds none, so length 1 starts at (2 + 0) / 2 = 1.
TEST(CanonicalCode, LengthWithoutCodesStillGetsItsFirstCode) {
    const testing::BuiltCode built = BuildFromCounts({{'a', 4}, {'b', 1}, {'c', 1}, {'d', 1}, {'e', 1}});
    EXPECT_EQ(built.stats[0].firstCode, 1u);
    EXPECT_EQ(built.stats[1].firstCode, 2u);
    EXPECT_EQ(built.stats[1].codeCount, 0);
    EXPECT_EQ(built.stats[2].firstCode, 0u);
}

// FibonacciCounts(n) gives a greatest length of n - 1: 25 values give 24 bits and one message
// line; 26 give 25 bits and the over-24 line, yet the lengths are kept, with value 0 deepest and
// value 25, the heaviest, at 1 bit.
TEST(CanonicalCode, LengthsOverTwentyFourAreReportedAndKept) {
    const testing::BuiltCode at24 = BuildFromCounts(CountsOfValues(FibonacciCounts(25)));
    EXPECT_EQ(at24.greatestLength, 24);
    EXPECT_EQ(at24.messages, "the max length of hfm code is 24 !\n");

    const testing::BuiltCode at25 = BuildFromCounts(CountsOfValues(FibonacciCounts(26)));
    EXPECT_EQ(at25.greatestLength, 25);
    EXPECT_EQ(at25.messages, "the max length of hfm code is 25 !\nerror: more than 24 !\n");
    EXPECT_EQ(at25.entries[0].codeLength, 25);
    EXPECT_EQ(at25.entries[25].codeLength, 1);
}

// 32 bits is the longest length that has stats; its first code is 0, so the two deepest values 0
// and 1 get 0 and 1.
TEST(CanonicalCode, ThirtyTwoBitCodesStartAtZero) {
    const testing::BuiltCode built = BuildFromCounts(CountsOfValues(FibonacciCounts(33)));
    ASSERT_EQ(built.greatestLength, 32);
    EXPECT_EQ(built.stats[31].firstCode, 0u);
    EXPECT_EQ(built.entries[0].code, 0u);
    EXPECT_EQ(built.entries[1].code, 1u);
}

// At 33 bits both lines are reported and every one of the 32 stats stays at zero.
TEST(CanonicalCode, LengthOverThirtyTwoLeavesTheStatsUntouched) {
    const testing::BuiltCode built = BuildFromCounts(CountsOfValues(FibonacciCounts(34)));
    EXPECT_EQ(built.greatestLength, 33);
    EXPECT_EQ(built.messages, "the max length of hfm code is 33 !\nerror: more than 24 !\n");
    for (const LengthStat& stat : built.stats) {
        EXPECT_EQ(stat.codeCount, 0);
        EXPECT_EQ(stat.firstCode, 0u);
    }
}

// --- CountByteFrequencies ---

TEST(CountByteFrequencies, CountsEveryByteAcrossReadBlocks) {
    quendra::testing::ScratchFolder folder;
    std::string bytes;
    // Index i gives 'x' when i % 7 == 0, which holds for 28,572 of the indices 0 to 199,999, and
    // 'y' for the other 171,428.
    for (int i = 0; i < 200'000; ++i) bytes += static_cast<char>(i % 7 == 0 ? 'x' : 'y');
    // One byte of value 255 checks that it lands at index 255.
    bytes += '\xFF';
    const auto path = folder.path() / "input";
    quendra::testing::WriteFile(path, bytes);

    SymbolTable entries{};
    // A stale count must be cleared: the result counts three present values and q ends at 0.
    entries['q'].count = 99;  // left from an earlier count
    std::ostringstream out;
    EXPECT_EQ(CountByteFrequencies(path.string(), entries, out), 3);
    EXPECT_EQ(entries['x'].count, 28'572u);
    EXPECT_EQ(entries['y'].count, 171'428u);
    EXPECT_EQ(entries[0xFF].count, 1u);
    EXPECT_EQ(entries['q'].count, 0u);
    // A successful count writes nothing to out.
    EXPECT_EQ(out.str(), "");
}

TEST(CountByteFrequencies, EmptyInputHasNoValues) {
    quendra::testing::ScratchFolder folder;
    const auto path = folder.path() / "empty";
    quendra::testing::WriteFile(path, "");
    SymbolTable entries{};
    std::ostringstream out;
    // An empty file is not an error: 0 present values and no message.
    EXPECT_EQ(CountByteFrequencies(path.string(), entries, out), 0);
    EXPECT_EQ(out.str(), "");
}

TEST(CountByteFrequencies, MissingInputIsReported) {
    quendra::testing::ScratchFolder folder;
    const std::string path = (folder.path() / "missing").string();
    SymbolTable entries{};
    std::ostringstream out;
    EXPECT_EQ(CountByteFrequencies(path, entries, out), std::nullopt);
    // The message has a space between the path and the newline.
    EXPECT_EQ(out.str(), "cannot open " + path + " \n");
}

}  // namespace
}  // namespace quendra::pembra
