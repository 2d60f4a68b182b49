#include "cell_pieces.h"

#include <gtest/gtest.h>
#include <string>

namespace quendra {
namespace {

using Pieces = std::vector<std::string_view>;

struct SplitCase {
    std::string cell;
    Pieces byBytes;
    Pieces byCharacters;
};

// 埃 is B0 A3 and 机 is BB FA: "埃机" holds the pair A3 BB across two
// characters.
const std::vector<SplitCase> kCases{
    {"one", {"one"}, {"one"}},
    {"", {""}, {""}},
    {"one；two；three", {"one", "two", "three"}, {"one", "two", "three"}},
    {" one ； two ", {" one ", " two "}, {" one ", " two "}},
    {"one；", {"one", ""}, {"one", ""}},
    {"；", {"", ""}, {"", ""}},
    {"一；二", {"一", "二"}, {"一", "二"}},
    {"埃机", {"\xB0", "\xFA"}, {"埃机"}},
    {"埃机；b", {"\xB0", "\xFA", "b"}, {"埃机", "b"}},
    // After a match inside a character the next match is taken untested.
    {"埃机埃机", {"\xB0", "\xFA\xB0", "\xFA"}, {"埃机\xB0", "\xFA"}},
};

TEST(CellPieces, SplitAtEverySeparatorPairOrOnlyAtCharacterBoundaries) {
    for (const SplitCase& split : kCases) {
        EXPECT_EQ(SplitAtSeparatorBytes(split.cell), split.byBytes) << split.cell;
        EXPECT_EQ(SplitAtSeparatorCharacters(split.cell), split.byCharacters) << split.cell;
    }
}

}  // namespace
}  // namespace quendra
