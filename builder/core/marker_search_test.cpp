#include "marker_search.h"

#include <gtest/gtest.h>

namespace quendra {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

TEST(FindMarker, FindsMarkersOnlyWhereACharacterBegins) {
    struct Case {
        std::string_view text, marker;
        std::size_t from, found;
    };
    const Case cases[] = {
        {"a@$b", "@$", 0, 1},
        {"這@$三", "@$", 0, 2},       // DF 40 40 24: the first '@' is 這's
        {"這$本", "@$", 0, kNone},     // DF 40 24
        {"丂%分", "@%", 0, kNone},     // 81 40 25
        {"園中看這@@p@@", "@@", 0, 8},
        {"單詞~~~100", "~~~", 0, 4},  // D4 7E 7E 7E 7E: the first '~' is 詞's
        {"詞~~", "~~~", 0, kNone},
        {"啊琛琚", "¤¤", 0, kNone},    // B0A1 E8A1 E8A2 holds A1E8 A1E8
        {"a¤¤b¤¤", "¤¤", 0, 1},
        {"a¤¤b¤¤", "¤¤", 5, 6},
        {"大小比较.wtb”", "”", 0, 12},  // D0A1 B1C8 holds A1B1
        {"第五课牡丹", "文档", 0, kNone},  // BFCE C4B5 B5A4 holds CEC4 B5B5
        {"语文文档", "文档", 0, 4},
        {"\xB0\r\n", "\r\n", 0, 1},   // a byte below 0x40 is no second byte
        {"\xB0$$", "$$", 0, 1},
        {"\x80@%", "@%", 0, kNone},   // from 0x80 up a byte takes the next
        {"ab\xB0", "\xB0", 0, 2},     // a first byte that ends the text stands alone
        {"ab", "ab", 3, kNone},
        {"", "@@", 0, kNone},
    };
    for (const Case& c : cases) EXPECT_EQ(FindMarker(c.text, c.marker, c.from), c.found) << c.text << " " << c.marker;
}

TEST(FindMarker, FindsWhatAByteWiseSearchFindsInTextsOfSingleBytes) {
    const std::string_view text = "x@@y @% ~~~ @$ @&z@# ##";
    for (std::string_view marker : {"@@", "@%", "~~~", "@$", "@&", "@#", "##", "zz"}) {
        for (std::size_t from = 0; from <= text.size(); ++from) {
            EXPECT_EQ(FindMarker(text, marker, from), text.find(marker, from)) << marker << " " << from;
        }
    }
}

TEST(HoldsMarker, TestsContainmentAtCharacters) {
    EXPECT_TRUE(HoldsMarker("教师文档", "文档"));
    EXPECT_FALSE(HoldsMarker("第五课牡丹", "文档"));
    EXPECT_TRUE(HoldsMarker("Flash实验", "Flash"));
    EXPECT_FALSE(HoldsMarker("", "Flash"));
}

}  // namespace
}  // namespace quendra
