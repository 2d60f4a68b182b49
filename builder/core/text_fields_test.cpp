#include "text_fields.h"

#include <gtest/gtest.h>

namespace quendra {
namespace {

using Fields = std::vector<std::string_view>;

TEST(SplitFields, CountsSeparatorsPlusOne) {
    struct Case {
        std::string_view line;
        Fields fields;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\tb", {"a", "b"}},
        {"\t", {"", ""}},
        {"a\t", {"a", ""}},
        {"a\t\tb", {"a", "", "b"}},
        {"\xB1\x09", {"\xB1", ""}},  // a separator byte is one whatever stands before it
    };
    for (const Case& c : cases) EXPECT_EQ(SplitFields(c.line, '\t'), c.fields) << c.line;
}

TEST(SplitFields, MissingFieldsReadEmpty) {
    Fields fields = SplitFields("a\tb", '\t');
    EXPECT_EQ(FieldAt(fields, 1), "b");
    EXPECT_EQ(FieldAt(fields, 17), "");
}

TEST(TrimSpaces, RemovesOnlyOuterBlanks) {
    struct Case {
        std::string_view source, trimmed;
    };
    const Case cases[] = {
        {"  a b  ", "a b"}, {"", ""}, {"   ", ""}, {"\ta \t", "\ta \t"}, {" \ta", "\ta"},
    };
    for (const Case& c : cases) EXPECT_EQ(TrimSpaces(c.source), c.trimmed) << c.source;
}

TEST(EqualIgnoringAsciiCase, FoldsOnlyAsciiLetters) {
    EXPECT_TRUE(EqualIgnoringAsciiCase("TrUe", "true"));
    EXPECT_TRUE(EqualIgnoringAsciiCase(".DOC", ".doc"));
    EXPECT_FALSE(EqualIgnoringAsciiCase("true ", "true"));
    EXPECT_FALSE(EqualIgnoringAsciiCase("[", "{"));  // 0x5B and 0x7B differ by 0x20 too
    EXPECT_FALSE(EqualIgnoringAsciiCase("\xC1", "\xE1"));
}

TEST(CompleteLines, LeavesOutALastLineWithoutLineEnd) {
    EXPECT_EQ(CompleteLines("a\r\n\r\nb\rc\r\nlast"), (Fields{"a", "", "b\rc"}));
    EXPECT_EQ(CompleteLines("no end"), Fields{});
    EXPECT_EQ(CompleteLines("a\n\r\n"), Fields{"a\n"});
}

TEST(LeadingNumber, ReadsBlanksSignAndDigitsUpToTheFirstOtherByte) {
    struct Case {
        std::string_view text;
        std::int64_t number;
    };
    const Case cases[] = {
        {"12", 12}, {"  7x", 7}, {"-3", -3}, {"+4", 4}, {"", 0}, {"abc", 0}, {"\t5", 0},
        {"1 2", 1}, {"99999999999999999999999", INT64_MAX}, {"-99999999999999999999999", -INT64_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.number) << c.text;
}

}  // namespace
}  // namespace quendra
