#include "text_places.h"

#include <gtest/gtest.h>

namespace quendra {
namespace {

std::string TextPlaceLine(std::string_view textFile, std::int64_t line, std::initializer_list<std::string_view> place) {
    std::string lines;
    AppendTextPlaceLine(lines, textFile, line, place);
    return lines;
}

TEST(TextPlaces, ALineRecordsThePlaceOfOneTextLine) {
    EXPECT_EQ(TextPlaceLine("Ti.txt", 12, {"\"课文一.txt\" 文件中第3行的题"}), "Ti.txt\t12\t\"课文一.txt\" 文件中第3行的题\r\n");
    EXPECT_EQ(TextPlaceLine("ZhuKu.txt", 0, {"a\tb", "\r\nc"}), "ZhuKu.txt\t0\ta?b??c\r\n") << "one field on one line";
}

TEST(TextPlaces, FoundByTheTextFileAndTheWholeLineNumber) {
    const std::string places = TextPlaceLine("ZhuKu.txt", 12, {"十二"}) + TextPlaceLine("Ti.txt", 1, {"题", "一"}) +
                               TextPlaceLine("ZhuKu.txt", 1, {"一"}) + "ZhuKu.txt\t5\r\nTi.txt\t7\t没有行尾";
    const struct {
        std::string_view textFile;
        std::size_t line;
        std::optional<std::string_view> place;
    } cases[] = {
        {"ZhuKu.txt", 12, "十二"}, {"ZhuKu.txt", 1, "一"},          {"Ti.txt", 1, "题一"},
        {"Ti.txt", 12, std::nullopt}, {"ZhuKu.txt", 2, std::nullopt}, {"ZhuKu.txt", 5, std::nullopt},
        {"Ti.txt", 7, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(FindTextPlace(places, c.textFile, c.line), c.place) << c.textFile << c.line;
}

// A line without a place of its own (a question set's line, a lesson's
// media) stands where the next placed text stands, or past the last one
// where the last stands.
TEST(TextPlaces, NearALineThePlaceFromItOnOrElseBeforeIt) {
    const std::string places = TextPlaceLine("ZhuKu.txt", 12, {"十二"}) + TextPlaceLine("Ti.txt", 3, {"题三"}) +
                               TextPlaceLine("ZhuKu.txt", 4, {"四"}) + TextPlaceLine("ZhuKu.txt", 9, {"九"});
    const struct {
        std::string_view textFile;
        std::size_t line;
        std::optional<std::string_view> place;
    } cases[] = {
        {"ZhuKu.txt", 0, "四"},  {"ZhuKu.txt", 4, "四"},  {"ZhuKu.txt", 5, "九"}, {"ZhuKu.txt", 12, "十二"},
        {"ZhuKu.txt", 13, "十二"}, {"Ti.txt", 100, "题三"}, {"main.txt", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindTextPlaceNear(places, c.textFile, c.line), c.place) << c.textFile << c.line;
    }
    EXPECT_EQ(FindTextPlaceNear("", "ZhuKu.txt", 0), std::nullopt);
}

}  // namespace
}  // namespace quendra
