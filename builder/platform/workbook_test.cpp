#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host_path.h"
#include "number_format.h"
#include "test_support.h"
#include "workbook.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace quendra {
namespace {

using Kind = CellValue::Kind;

std::filesystem::path TestDataFile(const char* name) {
    const char* source = std::getenv("QUENDRA_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "builder/platform/testdata" / name;
}

std::unique_ptr<Workbook> OpenTestWorkbook(const char* name) {
    std::string error;
    std::unique_ptr<Workbook> workbook = OpenWorkbook(CorePath(TestDataFile(name).string()), error);
    EXPECT_TRUE(workbook) << error;
    return workbook;
}

const Worksheet& SheetAt(Workbook& workbook, int position) {
    std::string error;
    const Worksheet* sheet = workbook.Sheet(position, error);
    if (!sheet) throw std::runtime_error("no worksheet " + std::to_string(position) + ": " + error);
    return *sheet;
}

struct ExpectedCell {
    int row;
    int column;
    Kind kind;
    double number = 0;
    std::string text = {};
};

ExpectedCell Empty(int row, int column) { return {row, column, Kind::kEmpty}; }
ExpectedCell Number(int row, int column, double number) { return {row, column, Kind::kNumber, number}; }
ExpectedCell Text(int row, int column, std::string text) { return {row, column, Kind::kText, 0, std::move(text)}; }
ExpectedCell Other(int row, int column) { return {row, column, Kind::kOther}; }

void ExpectCells(const Worksheet& sheet, const std::vector<ExpectedCell>& cells) {
    for (const ExpectedCell& expected : cells) {
        SCOPED_TRACE("row " + std::to_string(expected.row) + ", column " + std::to_string(expected.column));
        CellValue value = sheet.Cell(expected.row, expected.column);
        EXPECT_EQ(value.kind, expected.kind);
        EXPECT_EQ(value.number, expected.number);
        EXPECT_EQ(value.text, expected.text);
    }
}

TEST(WorkbookTest, ReadsTextsNumbersBlanksAndFormatsOfPlainCells) {
    auto workbook = OpenTestWorkbook("xlwt_cells.xls");
    ASSERT_TRUE(workbook);
    ExpectCells(SheetAt(*workbook, 1),
                {
                    Text(1, 1, "编号"), Text(1, 4, "English"), Text(1, 5, " 前后空格 "), Empty(1, 6),
                    // NUMBER and the RK forms
                    Number(2, 1, 12.9), Number(2, 2, -3.7), Number(2, 3, 0.4), Number(2, 4, 1000),
                    Number(2, 5, 123456789012.0), Number(2, 6, -5), Number(2, 7, 1.5), Number(2, 8, 12.34),
                    Number(2, 9, 3000000000.0),
                    // GBK: one '?' per character that GBK cannot hold
                    Text(3, 1, "语文"), Text(3, 2, "??"), Text(3, 3, "A?B"), Text(3, 4, std::string(300, 'x')),
                    // formatted blanks read as empty
                    Empty(4, 1), Empty(4, 2), Empty(4, 3), Empty(4, 6),
                    // built-in date, time and money; percent, scientific, text format; custom codes
                    Other(5, 1), Other(5, 2), Other(5, 3), Number(5, 4, 0.25), Number(5, 5, 12345.678),
                    Number(5, 6, 77), Other(5, 7), Other(5, 8), Number(5, 9, 99.5), Other(5, 10),
                    // TRUE, FALSE, #N/A
                    Other(6, 1), Other(6, 2), Other(6, 3), Text(6, 4, "行末"),
                    // outside the used range and outside any sheet
                    Empty(7, 1), Empty(100, 100), Empty(0, 1), Empty(1, 0), Empty(-1, -1), Empty(70000, 300),
                });
}

TEST(WorkbookTest, FormulasCountByTheirCachedResult) {
    auto workbook = OpenTestWorkbook("cached_results.xls");
    ASSERT_TRUE(workbook);
    std::string longText;
    for (int i = 0; i < 5000; ++i) longText += "长";
    ExpectCells(SheetAt(*workbook, 1),
                {
                    Text(1, 1, "文本"), Number(1, 2, 3.5), Text(1, 3, ""), Other(1, 4), Other(1, 5), Other(1, 6),
                    Text(1, 7, longText), Other(1, 8), Text(1, 9, "文本一"), Other(1, 10), Text(1, 11, ""),
                    Number(1, 12, -7.9),
                    // boolean, date, time, dollars, yuan, percent, number; Ext-B and emoji characters
                    Other(2, 1), Other(2, 2), Other(2, 3), Other(2, 4), Other(2, 5), Number(2, 6, 0.25),
                    Number(2, 7, 12.9), Text(2, 8, "?"), Text(2, 9, "?x"), Text(2, 10, "中文"),
                    // MULRK and NUMBER
                    Number(3, 1, 1), Number(3, 2, 2), Number(3, 3, 3), Number(3, 4, -4), Number(3, 5, 0.5),
                    Number(3, 6, 12.34), Number(3, 7, 1e20),
                    Empty(4, 1), Empty(4, 4), Empty(4, 5),
                });
}

TEST(WorkbookTest, SharedStringsSpanningContinueRecords) {
    auto workbook = OpenTestWorkbook("xlwt_cells.xls");
    ASSERT_TRUE(workbook);
    const Worksheet& sheet = SheetAt(*workbook, 4);
    for (int row = 1; row <= 1200; ++row) {
        char expected[32];
        std::snprintf(expected, sizeof expected, (row - 1) % 2 ? "词条%04d" : "entry %04d", row - 1);
        ASSERT_EQ(sheet.Cell(row, 1).text, expected) << "row " << row;
    }
    std::string longChinese;
    for (int i = 0; i < 6000; ++i) longChinese += "长";
    ExpectCells(sheet, {Text(1201, 1, longChinese), Text(1202, 1, std::string(9000, 'L')),
                        Text(1203, 1, "普通粗体 tail"), Text(1204, 1, "词条0001")});
}

TEST(WorkbookTest, SheetsByPositionWithTheirUsedRowCounts) {
    struct Case {
        const char* file;
        std::vector<int> usedRows;  // by position
    };
    for (const Case& test : {Case{"xlwt_cells.xls", {6, 5, 7, 1204, 0}}, Case{"cached_results.xls", {4, 1, 2}}}) {
        SCOPED_TRACE(test.file);
        auto workbook = OpenTestWorkbook(test.file);
        ASSERT_TRUE(workbook);
        for (size_t i = 0; i < test.usedRows.size(); ++i) {
            EXPECT_EQ(SheetAt(*workbook, static_cast<int>(i) + 1).UsedRowCount(), test.usedRows[i]) << "sheet " << i + 1;
        }
        std::string error;
        EXPECT_EQ(workbook->Sheet(static_cast<int>(test.usedRows.size()) + 1, error), nullptr);
        EXPECT_THAT(error, ::testing::HasSubstr("has no worksheet " + std::to_string(test.usedRows.size() + 1)));
    }
}

TEST(WorkbookTest, HiddenSheetsKeepTheirPosition) {
    auto workbook = OpenTestWorkbook("xlwt_cells.xls");
    ASSERT_TRUE(workbook);
    ExpectCells(SheetAt(*workbook, 2), {Text(3, 1, "隐藏表第三行"), Number(7, 2, 7)});
    ExpectCells(SheetAt(*workbook, 3), {Text(5, 1, "第五行"), Text(9, 15, "第九行"), Empty(3, 4)});
}

TEST(WorkbookTest, MissingSheetNamesTheFile) {
    auto workbook = OpenTestWorkbook("cached_results.xls");
    ASSERT_TRUE(workbook);
    std::string error;
    for (int position : {0, -1, 4, 1000}) {
        error.clear();
        EXPECT_EQ(workbook->Sheet(position, error), nullptr);
        EXPECT_THAT(error, ::testing::HasSubstr("testdata/cached_results.xls has no worksheet"));
    }
}

}  // namespace
}  // namespace quendra
