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

TEST(TextEncoding, BrokenInputIsReplacedNotDropped) {
    EXPECT_EQ(GbkToUtf8("a\xFF" "b"), "a?b");
    EXPECT_EQ(GbkToUtf8("ab\x81"), "ab?");  // lead byte cut off at the end
    EXPECT_EQ(Utf8ToGbk("a\xC3"), "a?");
    EXPECT_EQ(Utf16ToGbk(std::u16string(1, u'\xD800') + u"z"), "?z");  // lone surrogate
}

TEST(TextEncoding, LongTextConvertsWhole) {
    std::string gbk;
    for (int i = 0; i < 10000; ++i) gbk += "汉a";
    EXPECT_EQ(Utf8ToGbk(GbkToUtf8(gbk)), gbk);
}

}  // namespace
}  // namespace quendra
