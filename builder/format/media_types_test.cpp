#include "media_types.h"

#include <gtest/gtest.h>

namespace quendra {
namespace {

std::uint8_t TypeOf(std::string_view name) {
    std::optional<std::size_t> row = MediaTypeRowOf(name);
    return row ? kMediaTypeTable[*row].type : kUnknownMediaType;
}

TEST(MediaTypeTable, ExtensionsInAnyCaseGiveTheirType) {
    for (std::string_view name : {"cover.png", "cover.PNG", "cover.Png", "cover.pNg"}) {
        EXPECT_EQ(TypeOf(name), 17) << name;
    }
    EXPECT_EQ(TypeOf("a.b.mp3"), 14);
    EXPECT_EQ(TypeOf("x.phc"), 23);
    EXPECT_EQ(TypeOf("x.avi"), 13);
}

TEST(MediaTypeTable, NoRowGivesTypeZero) {
    EXPECT_FALSE(MediaTypeRowOf("readme"));
    EXPECT_FALSE(MediaTypeRowOf("movie.mp4"));
    EXPECT_FALSE(MediaTypeRowOf("cover.png "));
    EXPECT_FALSE(MediaTypeRowOf("png"));
    EXPECT_EQ(MediaContentOf(0), MediaContent::kPlain);
    EXPECT_EQ(MediaContentOf(0xFF), MediaContent::kPlain);
}

TEST(MediaTypeTable, RowsOthersNameByNumber) {
    EXPECT_EQ(kMediaTypeTable[11].extension, "png");
    EXPECT_EQ(kMediaTypeTable[14].extension, "wtb");
    EXPECT_EQ(kMediaTypeTable[15].extension, "htb");
    EXPECT_EQ(MediaContentOf(4), MediaContent::kScrambledEntry);
    EXPECT_EQ(MediaContentOf(16), MediaContent::kScrambled);
    EXPECT_EQ(MediaContentOf(3), MediaContent::kPlain);
}

}  // namespace
}  // namespace quendra
