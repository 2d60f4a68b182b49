#include "cell_rendering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quendra {
namespace {

CellValue Number(double value) { return {CellValue::Kind::kNumber, value, {}}; }
CellValue Text(std::string text) { return {CellValue::Kind::kText, 0, std::move(text)}; }
const CellValue kEmpty{};
const CellValue kOther{CellValue::Kind::kOther, 1, "TRUE"};

TEST(RenderCell, NumbersAreTruncatedTowardZero) {
    const struct {
        double value;
        const char* field;
    } cases[] = {
        {12.9, "12"},
        {-3.7, "-3"},
        {0.4, "0"},
        {-0.4, "0"},
        {1000, "1000"},
        {2.5, "2"},
        {2147483647.9, "2147483647"},
        {-2147483648.0, "-2147483648"},
        // Beyond 32 bits the whole number is written as it stands.
        {2147483648.0, "2147483648"},
        {-3000000000.5, "-3000000000"},
        {12345678901234.0, "12345678901234"},
        {1e20, "100000000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), ""},
        {std::numeric_limits<double>::infinity(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RenderCell(Number(c.value)), c.field) << c.value;
}

TEST(RenderCell, TextStaysAsStoredOtherKindsGiveEmptyFields) {
    EXPECT_EQ(RenderCell(Text(" 第一单元 ")), " 第一单元 ");
    EXPECT_EQ(RenderCell(kEmpty), "");
    EXPECT_EQ(RenderCell(kOther), "");
}

TEST(RenderCellEmptyAsZero, OnlyAnEmptyCellBecomesZero) {
    EXPECT_EQ(RenderCellEmptyAsZero(kEmpty), "0");
    EXPECT_EQ(RenderCellEmptyAsZero(Number(2.5)), "2");
    EXPECT_EQ(RenderCellEmptyAsZero(Text("abc")), "abc");
    EXPECT_EQ(RenderCellEmptyAsZero(Text("")), "");
    EXPECT_EQ(RenderCellEmptyAsZero(kOther), "");
}

TEST(FieldFault, RefusesSeparatorsAndOverlongFields) {
    EXPECT_EQ(FieldFault(""), std::nullopt);
    EXPECT_EQ(FieldFault(std::string(4095, 'x')), std::nullopt);
    EXPECT_EQ(FieldFault(std::string(4096, 'x')), "holds 4096 bytes or more");
    for (const char* field : {"a\tb", "a\rb", "a\nb", "\r\n"}) {
        EXPECT_EQ(FieldFault(field), "holds a TAB or a line break") << field;
    }
}

TEST(ColumnLetters, CountsLikeTheSpreadsheet) {
    EXPECT_EQ(ColumnLetters(1), "A");
    EXPECT_EQ(ColumnLetters(8), "H");
    EXPECT_EQ(ColumnLetters(26), "Z");
    EXPECT_EQ(ColumnLetters(27), "AA");
    EXPECT_EQ(ColumnLetters(52), "AZ");
    EXPECT_EQ(ColumnLetters(53), "BA");
}

}  // namespace
}  // namespace quendra
