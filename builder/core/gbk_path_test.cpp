#include "gbk_path.h"

#include <gtest/gtest.h>

namespace quendra {
namespace {

// 禱 is B6 5C in GBK: its trail byte is the separator's byte.
TEST(GbkPath, TrailByteOfTwoByteCharacterIsNeverASeparator) {
    struct Case {
        std::string_view path, folder, name, stem;
    };
    const Case cases[] = {
        {"D:\\书\\禱告.gif", "D:\\书", "禱告.gif", "禱告"},
        {"D:\\书\\祈禱.swf", "D:\\书", "祈禱.swf", "祈禱"},
        {"D:\\禱\\a.b.mp3", "D:\\禱", "a.b.mp3", "a.b"},
        // A lead byte that no trail byte follows: B0 is the half of 埃 left
        // when "埃机" is split at the A3 BB across its characters.
        {"D:\\课文\\\xB0.mp3", "D:\\课文", "\xB0.mp3", "\xB0"},
        {"禱告", "禱告", "禱告", "禱告"},
        {"a\\", "a", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderOfPath(c.path), c.folder) << c.path;
        EXPECT_EQ(FileNameOf(c.path), c.name) << c.path;
        EXPECT_EQ(WithoutExtension(FileNameOf(c.path)), c.stem) << c.path;
    }
}

// A character GBK lacks is GB18030's lead, digit, lead, digit in a path:
// the walk reads it whole and finds no separator in it.
TEST(GbkPath, FourByteCharactersOfHostPathsStayWhole) {
    const std::string emoji = "\x94\x39\xFC\x36";   // U+1F600
    const std::string hangul = "\x83\x36\x84\x33";  // U+D55C
    const std::string path = "D:\\" + hangul + "\\" + emoji + "." + hangul + ".xls";
    EXPECT_EQ(FolderOfPath(path), "D:\\" + hangul);
    EXPECT_EQ(FileNameOf(path), emoji + "." + hangul + ".xls");
    EXPECT_EQ(WithoutExtension(FileNameOf(path)), emoji + "." + hangul);
    EXPECT_EQ(FindLastCharacter(emoji + hangul, '6'), std::string_view::npos) << "a trail digit is no character";
}

TEST(GbkPath, FindsTheLastCharacterOnly) {
    EXPECT_EQ(FindLastCharacter("a.b.c", '.'), 3u);
    EXPECT_EQ(FindLastCharacter("abc", '.'), std::string_view::npos);
    EXPECT_EQ(FindLastCharacter("\\禱", '\\'), 0u);
    // A lead byte at the very end has no trail byte to skip.
    EXPECT_EQ(FindLastCharacter("\\\xB6", '\\'), 0u);
}

TEST(GbkPath, ExtensionFromTheLastDotInAnyCase) {
    EXPECT_TRUE(HasExtension("a.XLS", ".xls"));
    EXPECT_TRUE(HasExtension("unit.1.xls", ".xls"));
    EXPECT_TRUE(HasExtension("\xB6\x5C.Mp3", ".mp3"));
    EXPECT_FALSE(HasExtension("a.xlsx", ".xls"));
    EXPECT_FALSE(HasExtension("a.xls.1", ".xls"));
    EXPECT_FALSE(HasExtension("xls", ".xls"));
    EXPECT_FALSE(HasExtension("a.gif", ".mp3"));
}

TEST(GbkPath, CutsOnlyBetweenCharacters) {
    struct Case {
        std::string_view text;
        std::size_t maxBytes;
        std::string_view cut;
    };
    const Case cases[] = {
        {"abc", 5, "abc"},
        {"abc", 2, "ab"},
        {"a书b", 3, "a书"},
        {"a书b", 2, "a"},          // the second byte of 书 would stand alone
        {"ab禱c", 3, "ab"},
        {"a\xB0.b", 2, "a\xB0"},                // B0 before '.' is a character of its own
        {"a\x94\x39\xFC\x36" "b", 3, "a"},  // GB18030's four bytes stay together
        {"书书", 4, "书书"},
        {"", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CutAtCharacter(c.text, c.maxBytes), c.cut) << c.text << " " << c.maxBytes;
}

}  // namespace
}  // namespace quendra
