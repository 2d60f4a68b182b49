#include "text_encoding.h"

#include <gtest/gtest.h>

namespace quendra {
namespace {

// The core's literals are GBK; u8 literals stay UTF-8.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(TextEncoding, RoundTripsChineseAndAscii) {
    EXPECT_EQ(Utf8ToGbk(Utf8(u8"目录内容.txt")), "目录内容.txt");
    EXPECT_EQ(GbkToUtf8("打开文件失败!"), Utf8(u8"打开文件失败!"));
    EXPECT_EQ(GbkToUtf8(""), "");
}

TEST(TextEncoding, CharacterGbkCannotHoldBecomesOneQuestionMark) {
    const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, outside GBK
    EXPECT_EQ(Utf8ToGbk("a" + emoji + "b"), "a?b");
    EXPECT_EQ(Utf8ToGbk(emoji + emoji), "??");
    EXPECT_EQ(Utf16ToGbk(u"x\U0001F600y\u4e2d"), "x?y中");
}

TEST(TextEncoding, CharactersThatBecameQuestionMarksAreListed) {
    std::u32string outside;
    EXPECT_EQ(Utf16ToGbk(u"x\U0001F600y\u4e2d?\uD55C\U0001F600", outside), "x?y中???");
    EXPECT_EQ(outside, U"\U0001F600\uD55C\U0001F600");
    outside.clear();
    EXPECT_EQ(Utf16ToGbk(std::u16string(1, u'\xDC00') + u"z" + std::u16string(1, u'\xD83D'), outside), "?z?");
    EXPECT_EQ(outside, std::u32string({0xDC00, 0xD83D}));  // lone surrogates, not U+FFFD
    outside.clear();
    EXPECT_EQ(Utf8ToGbk(Utf8(u8"a\U00020BB7b\uD55C") + "\xC3", outside), "a?b??");
    EXPECT_EQ(outside, U"\U00020BB7\uD55C\uFFFD");
}

// Each character once, shown as itself: messages are GBK text that the
// user interface reads as GB18030.
TEST(TextEncoding, CharactersForAMessage) {
    EXPECT_EQ(CharactersForMessage(U""), "");
    std::string message = CharactersForMessage(U"\U0001F600\uD55C\U0001F600");
    EXPECT_EQ(GbkToUtf8(message), Utf8(u8"\"\U0001F600\" (U+1F600), \"\uD55C\" (U+D55C)"));
    EXPECT_EQ(CharactersForMessage(std::u32string({0xD83D, 0x4E2D, 0xDFFF, 0xD83D})), "U+D83D, \"中\" (U+4E2D), U+DFFF");
    EXPECT_FALSE(IsSurrogate(0xD7FF));
    EXPECT_FALSE(IsSurrogate(0xE000));
    EXPECT_FALSE(IsSurrogate(0x1D800));
}

TEST(TextEncoding, BrokenInputIsReplacedNotDropped) {
    EXPECT_EQ(GbkToUtf8("a\xFF" "b"), "a?b");
    EXPECT_EQ(GbkToUtf8("ab\x81"), "ab?");  // lead byte cut off at the end
    EXPECT_EQ(Utf8ToGbk("a\xC3"), "a?");
    EXPECT_EQ(Utf16ToGbk(std::u16string(1, u'\xD800') + u"z"), "?z");  // lone surrogate
}

// Paths: every GBK character keeps its bytes, every other character takes
// GB18030's four (lead, digit, lead, digit).
TEST(TextEncoding, EveryGbkCharacterIsItsOwnPathForm) {
    int characters = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const std::string gbk{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string utf8 = GbkToUtf8(gbk);
            if (Utf8ToGbk(utf8) != gbk) continue;  // not a GBK character
            ++characters;
            ASSERT_EQ(Utf8ToGb18030(utf8), gbk) << lead << " " << trail;
        }
    }
    EXPECT_EQ(characters, 21791);  // every two-byte character of the code page
    EXPECT_EQ(Utf8ToGb18030(GbkToUtf8("\x80")), "\x80");  // the euro sign, one byte in GBK
    EXPECT_EQ(Utf8ToGb18030(Utf8(u8"a€b")), "a\x80" "b");
}

TEST(TextEncoding, CharacterGbkLacksSurvivesAsFourBytesOfAPath) {
    const std::string cases[] = {Utf8(u8"한"), Utf8(u8"😀"), Utf8(u8"🙂")};
    for (const std::string& utf8 : cases) {
        std::string path = Utf8ToGb18030(utf8);
        ASSERT_EQ(path.size(), 4u) << utf8;
        for (int i : {0, 2}) EXPECT_GE(static_cast<unsigned char>(path[i]), 0x81) << utf8;
        for (int i : {1, 3}) EXPECT_TRUE(path[i] >= '0' && path[i] <= '9') << utf8;
        EXPECT_EQ(GbkToUtf8(path), utf8);
        EXPECT_EQ(Utf8ToGbk(utf8), "?") << "texts for the device stay GBK";
    }
    const std::string mixed = Utf8(u8"/tmp/작업 폴더😀/책\\목록.xls");
    EXPECT_EQ(GbkToUtf8(Utf8ToGb18030(mixed)), mixed);
    EXPECT_EQ(Utf8ToGb18030("a\xC3"), "a?");  // not UTF-8
}

// Host names are told apart by these: UTF-8 first, then GBK.
TEST(TextEncoding, WellFormedUtf8AndGbk) {
    struct Case {
        std::string bytes;
        bool utf8;
        bool gbk;
    };
    const Case cases[] = {
        {"plain.mp3", true, true},
        {Utf8(u8"课文😀"), true, true},       // as bytes, GBK too: UTF-8 wins
        {"课文", false, true},                  // BF CE CE C4
        {"目录", true, true},                   // C4 BF C2 BC, "Ŀ¼" in UTF-8
        {"乗\\", false, true},                 // 81 5C, then a backslash
        {"\x80", false, true},                  // the euro sign, one byte in GBK
        {"\xC0\x80", false, true},              // an overlong NUL
        {"\xED\xA0\x80", false, true},          // a surrogate
        {"\xF4\x90\x80\x80", false, true},      // above U+10FFFF
        {"\xE4\xB8", false, true},              // cut off
        {"\xFF", false, false},
        {"\x81", false, false},                 // a lead byte without its trail
        {"\x81\x7F", false, false},
        {"\x81\x30\x81\x30", false, false},      // a GB18030 four-byte character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsUtf8(c.bytes), c.utf8) << GbkToUtf8(c.bytes);
        EXPECT_EQ(IsGbk(c.bytes), c.gbk) << GbkToUtf8(c.bytes);
    }
}

TEST(TextEncoding, LongTextConvertsWhole) {
    std::string gbk;
    for (int i = 0; i < 10000; ++i) gbk += "汉a";
    EXPECT_EQ(Utf8ToGbk(GbkToUtf8(gbk)), gbk);
}

}  // namespace
}  // namespace quendra
