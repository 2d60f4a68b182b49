/*
 * Tests the .xls reader through its public calls, on two kinds of input: committed workbooks
 * opened by core path from the test data folder, and workbook streams built in memory with the
 * record helpers and wrapped in a compound file for ReadWorkbook. Cells are checked by kind,
 * number and text together, and sheets by position and last used row. Missing, damaged, encrypted
 * and non-BIFF8 input is checked for its exact message, which names the file. The number format
 * classifiers and the XOR password keys are also tested on their own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host_path.h"
#include "number_format.h"
#include "test_support.h"
#include "text_encoding.h"
#include "workbook.h"
#include "workbook_reader.h"
#include "workbook_test_files.h"
#include "xor_obfuscation.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace quendra {
namespace {

using Kind = CellValue::Kind;
using ::testing::HasSubstr;
using namespace quendra::testing;

// With QUENDRA_SOURCE_DIR unset, the path is taken from the current directory, so the tests then
// find their data only when run from the source root.
std::filesystem::path TestDataFile(const char* name) {
    const char* source = std::getenv("QUENDRA_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "builder/platform/testdata" / name;
}

// CorePath turns the host path into the core form that OpenWorkbook takes. EXPECT rather than
// ASSERT lets the helper return null, and each caller then stops with its own ASSERT_TRUE.
std::unique_ptr<Workbook> OpenTestWorkbook(const char* name) {
    std::string error;
    std::unique_ptr<Workbook> workbook = OpenWorkbook(CorePath(TestDataFile(name).string()), error);
    EXPECT_TRUE(workbook) << error;
    return workbook;
}

// The helper throws rather than asserting because it must return a reference. GoogleTest reports
// the uncaught exception as a failure of the test.
const Worksheet& SheetAt(Workbook& workbook, int position) {
    std::string error;
    const Worksheet* sheet = workbook.Sheet(position, error);
    if (!sheet) throw std::runtime_error("no worksheet " + std::to_string(position) + ": " + error);
    return *sheet;
}

// Number and text default to 0 and empty, because ExpectCells compares all three fields on every
// cell: an empty or other cell must also carry no number and no text.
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
        // Doubles are compared exactly, so a value such as 12.9 must come back bit for bit from
        // whichever record form stored it.
        EXPECT_EQ(value.number, expected.number);
        EXPECT_EQ(value.text, expected.text);
    }
}

TEST(WorkbookTest, ReadsTextsNumbersBlanksAndFormatsOfPlainCells) {
    auto workbook = OpenTestWorkbook("xlwt_cells.xls");
    ASSERT_TRUE(workbook);
    // The last group covers row 7, just past the sheet's last used row of 6, and positions that no
    // sheet can have: row or column 0, negative values, and 70000 rows by 300 columns. All of
    // these read as empty and raise no error.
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
    // A formula whose cached text is empty, as in row 1 column 3, stays kText with "" and does not
    // become kEmpty. Errors and booleans become kOther.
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

// Each "?" that stands for a character is matched by that character, in
// shared strings and in formulas' own texts alike.
TEST(WorkbookTest, CharactersGbkCannotHoldAreListedWithTheirCells) {
    auto shared = OpenTestWorkbook("xlwt_cells.xls");
    auto own = OpenTestWorkbook("cached_results.xls");
    ASSERT_TRUE(shared && own);
    const Worksheet& sharedSheet = SheetAt(*shared, 1);
    const Worksheet& ownSheet = SheetAt(*own, 1);
    // Text made only of characters GBK holds lists nothing, however many non-ASCII characters it
    // has.
    EXPECT_EQ(sharedSheet.Cell(3, 1).outsideGbk, U"");
    EXPECT_EQ(sharedSheet.Cell(3, 2).outsideGbk, U"\uD55C\uAE00");
    EXPECT_EQ(sharedSheet.Cell(3, 3).outsideGbk, U"\uD55C");
    // A character outside the BMP still gives one '?' and one char32_t, though UTF-16 stores it as
    // two units.
    EXPECT_EQ(ownSheet.Cell(2, 8).outsideGbk, U"\U00020000");
    EXPECT_EQ(ownSheet.Cell(2, 9).outsideGbk, U"\U0001F600");
    EXPECT_EQ(ownSheet.Cell(2, 10).outsideGbk, U"");
}

TEST(WorkbookTest, SharedStringsSpanningContinueRecords) {
    auto workbook = OpenTestWorkbook("xlwt_cells.xls");
    ASSERT_TRUE(workbook);
    // Worksheet 4 of xlwt_cells holds 1,200 short entries and then long strings, so its shared
    // string table must run over many CONTINUE records.
    const Worksheet& sheet = SheetAt(*workbook, 4);
    for (int row = 1; row <= 1200; ++row) {
        char expected[32];
        // Row r holds entry r − 1, with even entries English and odd ones Chinese. For example,
        // row 2 holds entry 1, "词条0001".
        std::snprintf(expected, sizeof expected, (row - 1) % 2 ? "词条%04d" : "entry %04d", row - 1);
        ASSERT_EQ(sheet.Cell(row, 1).text, expected) << "row " << row;
    }
    std::string longChinese;
    for (int i = 0; i < 6000; ++i) longChinese += "长";
    // The 6,000-character and 9,000-character strings are each larger than one record can hold.
    // Row 1204 repeats entry 1, so the same text can stand in two cells.
    ExpectCells(sheet, {Text(1201, 1, longChinese), Text(1202, 1, std::string(9000, 'L')),
                        Text(1203, 1, "普通粗体 tail"), Text(1204, 1, "词条0001")});
}

TEST(WorkbookTest, SheetsByPositionWithTheirLastUsedRows) {
    struct Case {
        const char* file;
        std::vector<int> lastUsedRows;  // by position
    };
    // Worksheet 5 of xlwt_cells has no cells, so its last used row is 0. The position right after
    // the last worksheet must then fail with a message naming that position.
    for (const Case& test : {Case{"xlwt_cells.xls", {6, 7, 9, 1204, 0}}, Case{"cached_results.xls", {4, 3, 4}}}) {
        SCOPED_TRACE(test.file);
        auto workbook = OpenTestWorkbook(test.file);
        ASSERT_TRUE(workbook);
        for (size_t i = 0; i < test.lastUsedRows.size(); ++i) {
            EXPECT_EQ(SheetAt(*workbook, static_cast<int>(i) + 1).LastUsedRow(), test.lastUsedRows[i]) << "sheet " << i + 1;
        }
        std::string error;
        EXPECT_EQ(workbook->Sheet(static_cast<int>(test.lastUsedRows.size()) + 1, error), nullptr);
        EXPECT_THAT(error, HasSubstr("has no worksheet " + std::to_string(test.lastUsedRows.size() + 1)));
    }
}

TEST(WorkbookTest, HiddenSheetsKeepTheirPosition) {
    auto workbook = OpenTestWorkbook("xlwt_cells.xls");
    ASSERT_TRUE(workbook);
    // Positions 2 and 3 still count the hidden sheets. Worksheet 3 has its first cell in row 5,
    // yet row 3 still reads as empty and its last used row is 9.
    ExpectCells(SheetAt(*workbook, 2), {Text(3, 1, "隐藏表第三行"), Number(7, 2, 7)});
    ExpectCells(SheetAt(*workbook, 3), {Text(5, 1, "第五行"), Text(9, 15, "第九行"), Empty(3, 4)});
}

TEST(WorkbookTest, MissingSheetNamesTheFile) {
    auto workbook = OpenTestWorkbook("cached_results.xls");
    ASSERT_TRUE(workbook);
    std::string error;
    for (int position : {0, -1, 4, 1000}) {
        // Without the clear, a message left from the previous position would satisfy HasSubstr
        // even if Sheet set nothing. Position 0, negative positions and positions past the end all
        // give the same message.
        error.clear();
        EXPECT_EQ(workbook->Sheet(position, error), nullptr);
        EXPECT_THAT(error, HasSubstr("testdata/cached_results.xls has no worksheet"));
    }
}

TEST(WorkbookTest, OpensThroughACaseInsensitivePath) {
    TempFolder folder;
    // The file is stored as Book.XLS and asked for as book.xls, so opening must match the name
    // without regard to case.
    WriteFile(folder.path() / "Book.XLS", ReadFile(TestDataFile("cached_results.xls")));
    std::string error;
    auto workbook = OpenWorkbook(folder.CorePath() + "\\book.xls", error);
    ASSERT_TRUE(workbook) << error;
    EXPECT_EQ(SheetAt(*workbook, 1).Cell(1, 1).text, "文本");
}

TEST(WorkbookTest, MissingFileNamesIt) {
    TempFolder folder;
    std::string error;
    EXPECT_EQ(OpenWorkbook(folder.CorePath() + "\\目录.xls", error), nullptr);
    EXPECT_THAT(error, HasSubstr("cannot open workbook "));
    // The core path uses '\', while the message shows the path with '/': "\目录.xls" in the path
    // appears as "/目录.xls" in the message.
    EXPECT_THAT(error, HasSubstr("/目录.xls: no such file"));
    // A path that names a folder also gives null, not a workbook without sheets.
    EXPECT_EQ(OpenWorkbook(folder.CorePath(), error), nullptr) << "a folder is no workbook";
}

TEST(NumberFormatTest, ClassifiesFormatCodes) {
    using enum NumberFormatKind;
    struct Case {
        std::u16string code;
        NumberFormatKind kind;
    };
    // Text in quotes, escaped characters and bracketed colours, conditions and locale codes do not
    // decide the kind. For example, "0 \"aa\"" is plain while "AAAA" is a date, and "[$-804]0.00"
    // is plain while "[$$-409]#,##0.00" is money. The localised General name stays plain under any
    // prefix.
    const Case cases[] = {
        {u"General", kPlain}, {u"GENERAL", kPlain}, {u"0", kPlain}, {u"0.00", kPlain}, {u"#,##0.00", kPlain},
        {u"0%", kPlain}, {u"0.00E+00", kPlain}, {u"##0.0E+0", kPlain}, {u"0.00e-00", kPlain}, {u"# ?/?", kPlain},
        {u"@", kPlain}, {u"#,##0 ;(#,##0)", kPlain}, {u"_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)", kPlain},
        {u"#,##0.00\"元\"", kPlain}, {u"[Red]0.00", kPlain}, {u"[>=100]0;0.0", kPlain}, {u"[$-804]0.00", kPlain},
        {u"\"day\"0", kPlain}, {u"0_h", kPlain}, {u"0*s", kPlain}, {u"[DBNum1]General", kPlain},
        {u"G/通用格式", kPlain}, {u"[DBNum1][$-804]G/通用格式", kPlain}, {u"g/通用格式\"元\"", kPlain},
        {u"[$-804]G/通用格式;[红色]-G/通用格式", kPlain},
        {u"[$-804]aaaa;@", kDateTime}, {u"[$-804]aaa;@", kDateTime}, {u"AAAA", kDateTime}, {u"bbbb", kDateTime},
        {u"0 \"aa\"", kPlain},
        {u"m/d/yy", kDateTime}, {u"M/D/YY", kDateTime}, {u"yyyy-mm-dd", kDateTime}, {u"yyyy\\-mm\\-dd", kDateTime},
        {u"d-mmm", kDateTime}, {u"h:mm AM/PM", kDateTime}, {u"hh:mm:ss", kDateTime}, {u"mm:ss.0", kDateTime},
        {u"[h]:mm:ss", kDateTime}, {u"[mm]:ss", kDateTime}, {u"[ss]", kDateTime},
        {u"yyyy\"年\"m\"月\"d\"日\"", kDateTime}, {u"[$-804]yyyy\"年\"m\"月\"", kDateTime},
        {u"[DBNum1][$-804]yyyy\"年\"m\"月\"d\"日\"", kDateTime}, {u"ge.m.d", kDateTime}, {u"e/m/d", kDateTime},
        {u"[Red]yyyy-mm-dd", kDateTime},
        {u"$#,##0_);($#,##0)", kCurrency}, {u"\"$\"#,##0.00_);[Red](\"$\"#,##0.00)", kCurrency},
        {u"_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"??_);_(@_)", kCurrency}, {u"[$$-409]#,##0.00", kCurrency},
        {u"[$¥-804]#,##0.00", kCurrency}, {u"¥#,##0;¥-#,##0", kCurrency}, {u"\"￥\"#,##0.00", kCurrency},
        {u"#,##0.00 €", kCurrency}, {u"[$€-407] #,##0", kCurrency}, {u"£0.00", kCurrency}, {u"\\$0", kCurrency},
        {u"[$USD] 0.00", kCurrency},
    };
    for (const Case& test : cases) {
        // Codes are turned into GBK only so that a failure message shows them readably.
        EXPECT_EQ(ClassifyFormatCode(test.code), test.kind) << "code " << Utf16ToGbk(test.code);
    }
}

TEST(NumberFormatTest, ClassifiesBuiltInFormats) {
    using enum NumberFormatKind;
    // All indices from 0 to 199 are checked, including unassigned ones, which must be plain. For
    // example, 14 is a date, 42 is money and 43 is plain.
    for (uint16_t index = 0; index < 200; ++index) {
        bool money = (index >= 5 && index <= 8) || index == 42 || index == 44;
        bool date = (index >= 14 && index <= 22) || (index >= 27 && index <= 36) || (index >= 45 && index <= 47) ||
                    (index >= 50 && index <= 58) || (index >= 71 && index <= 81);
        EXPECT_EQ(ClassifyBuiltInFormat(index), money ? kCurrency : date ? kDateTime : kPlain) << "index " << index;
    }
}

// Workbooks written from scratch or rewrapped in memory.
std::unique_ptr<Workbook> ReadBytes(std::string_view bytes, std::string& error) {
    // The path passed in uses '\', and the messages the tests expect show it as "书/目录.xls".
    return ReadWorkbook(bytes, "书\\目录.xls", error);
}

// The helper throws with the reader's own message, so a built stream that fails to open stops the
// test and names the cause.
std::unique_ptr<Workbook> ReadStream(const std::string& stream, const CompoundFileLayout& layout = {}) {
    std::string error;
    auto workbook = ReadBytes(BuildCompoundFile({{u"Workbook", stream}}, layout), error);
    if (!workbook) throw std::runtime_error(error);
    return workbook;
}

// Only the workbook stream is taken from the committed file, so that tests can rewrap it in
// another container or edit its records.
std::string TestDataStream(const char* name) { return WorkbookStreamOf(ReadFile(TestDataFile(name))); }

TEST(WorkbookTest, ReadsEveryContainerLayout) {
    const std::string stream = TestDataStream("xlwt_cells.xls");
    // A sector shift of 9 gives 512-byte sectors and 12 gives 4096-byte ones. 130 or 111 FAT
    // sectors are more than the 109 that the compound file header can list, so the list must
    // continue in DIFAT sectors.
    for (CompoundFileLayout layout : {CompoundFileLayout{9, 0}, CompoundFileLayout{12, 0}, CompoundFileLayout{9, 130},
                                      CompoundFileLayout{12, 111}}) {
        SCOPED_TRACE("sector shift " + std::to_string(layout.sectorShift) + ", FAT sectors " +
                     std::to_string(layout.minFatSectors));
        auto workbook = ReadStream(stream, layout);
        ExpectCells(SheetAt(*workbook, 1), {Text(1, 1, "编号"), Number(2, 1, 12.9), Other(5, 1)});
        EXPECT_EQ(SheetAt(*workbook, 4).Cell(1202, 1).text, std::string(9000, 'L'));
        EXPECT_EQ(SheetAt(*workbook, 3).LastUsedRow(), 9);
    }
    // A workbook under 4096 bytes lives in the mini stream.
    std::string small = WorkbookStream({CellXf(0)}, {{NumberRecord(0, 0, 42)}});
    ASSERT_LT(small.size(), 4096u);
    // The mini stream is read under both sector sizes.
    for (int shift : {9, 12}) {
        auto workbook = ReadStream(small, {shift, 0});
        ExpectCells(SheetAt(*workbook, 1), {Number(1, 1, 42)});
    }
}

TEST(WorkbookTest, SharedStringsSplitAnywhere) {
    // The string starts with 4,100 wide characters, 8,200 bytes near the record limit, and then
    // 3,000 ASCII ones. Its continuation can then switch to one-byte characters.
    std::u16string narrowing(4100, u'长');
    narrowing += std::u16string(3000, u'x');
    // Some entries carry data besides their characters. The expected texts hold only the
    // characters, and the empty entry must still be kText.
    std::vector<SstEntry> entries{{narrowing, 0, ""}, {u"富文本", 3, ""}, {u"注音", 0, std::string(30, '\x07')},
                                  {u"both", 2, std::string(17, '\x09')}, {u"", 0, ""}, {u"末尾", 0, ""}};
    std::string expectedNarrowing;
    for (int i = 0; i < 4100; ++i) expectedNarrowing += "长";
    expectedNarrowing += std::string(3000, 'x');
    const std::vector<std::string> expected{expectedNarrowing, "富文本", "注音", "both", "", "末尾"};
    std::vector<Record> cells;
    for (uint16_t i = 0; i < entries.size(); ++i) cells.push_back(LabelSstRecord(i, 1, i));
    // Small limits cut headers, characters, runs and phonetic data apart.
    for (size_t limit : {8224, 64, 13, 11}) {
        SCOPED_TRACE("record limit " + std::to_string(limit));
        std::vector<Record> globals = SharedStrings(entries, limit);
        globals.insert(globals.begin(), CellXf(0));
        auto workbook = ReadStream(WorkbookStream(globals, {cells}));
        const Worksheet& sheet = SheetAt(*workbook, 1);
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(sheet.Cell(static_cast<int>(i) + 1, 2).text, expected[i]) << "string " << i;
            EXPECT_EQ(sheet.Cell(static_cast<int>(i) + 1, 2).kind, Kind::kText);
        }
    }
}

// Records that the committed workbooks lack: LABEL and RSTRING texts, a
// formula's text result continued with narrower characters.
TEST(WorkbookTest, ReadsLabelRStringAndContinuedFormulaText) {
    // Each cell starts with its zero-based row, its column and format index 0.
    auto cell = [](uint16_t row, uint16_t column) { return LittleEndian16(row) + LittleEndian16(column) + LittleEndian16(0); };
    // LABEL with 2 characters and option byte 1: two bytes a character. The next one uses option
    // 0: one byte a character.
    Record label{0x0204, cell(0, 0) + LittleEndian16(2) + '\x01' + Utf16Bytes(u"标签")};
    Record narrowLabel{0x0204, cell(0, 1) + LittleEndian16(3) + '\x00' + "abc"};
    // RSTRING is followed by one formatting run of 4 bytes, which must not reach the text.
    Record rstring{0x00D6, cell(0, 2) + LittleEndian16(2) + '\x00' + "rt" + LittleEndian16(1) + LittleEndian32(0)};
    // A result whose first byte is 0 and whose bytes 6–7 are FF FF is a string, and its text comes
    // in the STRING record that follows.
    std::string stringResult = std::string("\x00", 1) + std::string(5, '\0') + "\xFF\xFF" + std::string(8, '\0');
    Record formula{0x0006, cell(1, 0) + stringResult};
    // The STRING record declares 4 characters but holds only 2 wide ones. The CONTINUE adds "ok"
    // in one-byte form (option 0), giving "公式ok".
    Record text{0x0207, LittleEndian16(4) + '\x01' + Utf16Bytes(u"公式")};
    Record continued{0x003C, std::string("\x00", 1) + "ok"};
    auto workbook = ReadStream(WorkbookStream({CellXf(0)}, {{label, narrowLabel, rstring, formula, text, continued}}));
    ExpectCells(SheetAt(*workbook, 1), {Text(1, 1, "标签"), Text(1, 2, "abc"), Text(1, 3, "rt"), Text(2, 1, "公式ok")});
}

// Some converters write formula cells under the record id of older
// versions, in the same layout; both are read alike.
TEST(WorkbookTest, FormulasUnderEitherRecordId) {
    auto formula = [](uint16_t type, uint16_t row, std::string result) {
        return Record{type, LittleEndian16(row) + LittleEndian16(0) + LittleEndian16(0) + result + std::string(6, '\0')};
    };
    // The kind byte selects the special result: 0 is a string from the following STRING record, 1
    // a boolean, 2 an error and 3 an empty string. This is why row 5 reads as "" and rows 3 and 4
    // as kOther.
    auto special = [](uint8_t kind, uint8_t value) {
        return std::string{static_cast<char>(kind), '\0', static_cast<char>(value)} + std::string(3, '\0') + "\xFF\xFF";
    };
    std::string number = std::string(6, '\0') + "\x24\x40";  // 10.0
    for (uint16_t type : {uint16_t{0x0006}, uint16_t{0x0406}}) {
        SCOPED_TRACE("record id " + std::to_string(type));
        std::vector<Record> cells{formula(type, 0, number),
                                  formula(type, 1, special(0, 0)),
                                  {0x0207, LittleEndian16(2) + '\x01' + Utf16Bytes(u"公式")},
                                  formula(type, 2, special(1, 1)),
                                  formula(type, 3, special(2, 7)),
                                  formula(type, 4, special(3, 0))};
        auto workbook = ReadStream(WorkbookStream({CellXf(0)}, {cells}));
        const Worksheet& sheet = SheetAt(*workbook, 1);
        ExpectCells(sheet, {Number(1, 1, 10), Text(2, 1, "公式"), Other(3, 1), Other(4, 1), Text(5, 1, "")});
        // The STRING record is no cell, so only the five formula rows count.
        EXPECT_EQ(sheet.LastUsedRow(), 5);
    }
}

TEST(WorkbookTest, OnlyWorksheetsAndMacroSheetsHavePositions) {
    struct Sheet {
        uint8_t boundSheetType;
        uint16_t substreamType;
        bool dialog;
    };
    // The entries pair a BOUNDSHEET type with a BOF substream type: worksheet, chart, macro sheet,
    // a worksheet marked as a dialog, and a VB module. Only entries 0, 2 and 5 get positions 1, 2
    // and 3.
    const Sheet sheets[] = {{0, 0x0010, false}, {2, 0x0020, false}, {1, 0x0040, false},
                            {0, 0x0010, true},  {6, 0x0006, false}, {0, 0x0010, false}};
    std::vector<Record> records{Bof(0x0005), CellXf(0)};
    for (const Sheet& sheet : sheets) records.push_back(BoundSheet(sheet.boundSheetType, u"S"));
    records.push_back(Eof());
    for (size_t i = 0; i < std::size(sheets); ++i) {
        records.push_back(Bof(sheets[i].substreamType));
        // The record 0x0081 with 0x11 rather than 0x01 in its first byte marks the sheet as a
        // dialog.
        records.push_back({0x0081, sheets[i].dialog ? std::string("\x11\x04") : std::string("\x01\x04")});
        records.push_back(NumberRecord(0, 0, static_cast<double>(i)));
        records.push_back(Eof());
    }
    auto workbook = ReadStream(JoinRecords(records));
    ExpectCells(SheetAt(*workbook, 1), {Number(1, 1, 0)});
    ExpectCells(SheetAt(*workbook, 2), {Number(1, 1, 2)});
    ExpectCells(SheetAt(*workbook, 3), {Number(1, 1, 5)});
    std::string error;
    EXPECT_EQ(workbook->Sheet(4, error), nullptr);
    // A missing position gives a message without the "cannot open" prefix, because the workbook
    // itself did open.
    EXPECT_EQ(error, "workbook 书/目录.xls has no worksheet 4");
}

TEST(WorkbookTest, TheLastUsedRowComesFromTheCellsNotFromDimensions) {
    // DIMENSIONS claims rows up to 60,000 and columns up to 10. The reader must ignore it.
    std::string dimensions = LittleEndian32(0) + LittleEndian32(60000) + LittleEndian16(0) + LittleEndian16(10) +
                             LittleEndian16(0);
    // BLANK at zero-based row 11, column 3: cell D12.
    Record blank{0x0201, LittleEndian16(11) + LittleEndian16(3) + LittleEndian16(0)};
    // Formatted blanks in columns B to D of row 3.
    Record blanks{0x00BE, LittleEndian16(2) + LittleEndian16(1) + LittleEndian16(0) + LittleEndian16(0) +
                              LittleEndian16(0) + LittleEndian16(3)};
    auto workbook = ReadStream(WorkbookStream(
        {CellXf(0)}, {{{0x0200, dimensions}, NumberRecord(4, 0, 1), blank, NumberRecord(6, 2, 5), NumberRecord(6, 2, 6)},
                      {},
                      {blanks, blank}}));
    const Worksheet& sheet = SheetAt(*workbook, 1);
    EXPECT_EQ(sheet.LastUsedRow(), 12);  // rows 5 to 12: the empty rows above count too
    ExpectCells(sheet, {Number(5, 1, 1), Empty(12, 4), Number(7, 3, 6)});  // a cell written twice: the later wins
    EXPECT_EQ(SheetAt(*workbook, 2).LastUsedRow(), 0);
    const Worksheet& blankSheet = SheetAt(*workbook, 3);
    // The MULBLANK at zero-based row 2, covering columns 1 to 3, is read as empty cells in B3 to
    // D3.
    EXPECT_EQ(blankSheet.LastUsedRow(), 12) << "rows 3 to 12, of formatted blanks alone";
    ExpectCells(blankSheet, {Empty(3, 2), Empty(3, 4), Empty(12, 4)});
}

// Chinese versions name the General format "G/通用格式".
TEST(WorkbookTest, NumbersInTheLocalisedGeneralFormat) {
    // Cell formats are numbered by order, so the last argument of NumberRecord selects one: 1
    // gives format 164, 2 gives 165 and 3 gives the date code 166.
    auto workbook = ReadStream(WorkbookStream(
        {Format(164, u"G/通用格式"), Format(165, u"[DBNum1][$-804]G/通用格式"), Format(166, u"yyyy\"年\""), CellXf(0),
         CellXf(164), CellXf(165), CellXf(166)},
        {{NumberRecord(0, 0, 12.9, 1), NumberRecord(0, 1, -3, 2), NumberRecord(0, 2, 45000, 3)}}));
    ExpectCells(SheetAt(*workbook, 1), {Number(1, 1, 12.9), Number(1, 2, -3), Other(1, 3)});
}

// A FORMAT record whose code is cut short by the record's end is read as
// far as it goes; one without its format index refuses the workbook.
TEST(WorkbookTest, NumberFormatsCutShortAreReadAsFarAsTheyGo) {
    // Only the first `dataBytes` of the record's data are kept.
    auto cut = [](Record format, size_t dataBytes) {
        format.data.resize(dataBytes);
        return format;
    };
    const Record date = Format(164, u"yyyy-mm-dd");  // index, count, option byte, two bytes a character
    const struct {
        const char* what;
        Record format;
        Kind kind;
    } cases[] = {
        {"whole", date, Kind::kOther},
        {"cut after two characters", cut(date, 5 + 4), Kind::kOther},
        {"cut inside its first character", cut(date, 5 + 1), Kind::kNumber},
        {"cut inside its second character", cut(date, 5 + 3), Kind::kOther},
        {"cut before its characters", cut(date, 5), Kind::kNumber},
        {"cut in its character count", cut(date, 3), Kind::kNumber},
        {"money cut after its symbol", cut(Format(164, u"¥#,##0.00"), 5 + 2), Kind::kOther},
        {"plain cut after two characters", cut(Format(164, u"0.00"), 5 + 2), Kind::kNumber},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        auto workbook = ReadStream(WorkbookStream({test.format, CellXf(0), CellXf(164)}, {{NumberRecord(0, 0, 12.5, 1)}}));
        EXPECT_EQ(SheetAt(*workbook, 1).Cell(1, 1).kind, test.kind);
    }
    std::string error;
    // One byte does not hold the whole format index, so the workbook is refused, not read.
    std::string noIndex = WorkbookStream({cut(date, 1), CellXf(0)}, {{NumberRecord(0, 0, 12.5)}});
    EXPECT_EQ(ReadBytes(BuildCompoundFile({{u"Workbook", noIndex}}), error), nullptr);
    EXPECT_EQ(error, "cannot open workbook 书/目录.xls: the file is damaged (a number format is damaged)");
}

// Refused from the first bytes, without reading the rest into memory.
TEST(WorkbookTest, RefusesFromItsHeaderAFileThatNoWorkbookCanBe) {
    TempFolder folder;
    struct Case {
        const char* name;
        std::string start;  // the file's first bytes; zeros follow up to its size
        std::uintmax_t size;
        std::string says;
    };
    // Sizes of 20 GiB, of zeros after the given bytes, would exhaust memory if read whole. The
    // file without the container signature is refused as no workbook. The one past 2 GiB gets its
    // exact size in the message, and a bare signature followed by zeros gets an invalid header.
    const Case cases[] = {
        {"zeros.xls", "", std::uintmax_t{20} << 30, "not an Excel 97-2003 (BIFF8) workbook"},
        {"large.xls", BuildCompoundFile({{u"Workbook", TestDataStream("cached_results.xls")}}),
         (std::uintmax_t{2} << 30) + 1,
         "the file is larger than an Excel 97-2003 workbook can be (2147483649 bytes; its format allows 2147483648)"},
        {"header.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), std::uintmax_t{20} << 30,
         "the file is damaged (the container's header is invalid)"},
    };
    for (const Case& c : cases) {
        WriteFile(folder.path() / c.name, c.start);
        // resize_file extends the file with zero bytes.
        std::filesystem::resize_file(folder.path() / c.name, c.size);
        std::string error;
        EXPECT_EQ(OpenWorkbook(folder.CorePath() + "\\" + c.name, error), nullptr) << c.name;
        // DisplayPath gives the path in the form the messages use.
        EXPECT_EQ(error, "cannot open workbook " + DisplayPath(folder.CorePath() + "\\" + c.name) + ": " + c.says);
    }
}

TEST(WorkbookTest, RefusesWhatIsNotABiff8Workbook) {
    // Version 0x0500 marks BIFF5, where BIFF8 has 0x0600. The stream is one BOF record of 8 bytes
    // followed by EOF.
    std::string biff5Bof = LittleEndian16(0x0500) + LittleEndian16(0x0005) + std::string(4, '\0');
    std::string biff5 = LittleEndian16(0x0809) + LittleEndian16(8) + biff5Bof + LittleEndian16(0x000A) + LittleEndian16(0);
    const std::string notBiff8 = "not an Excel 97-2003 (BIFF8) workbook";
    const struct {
        const char* what;
        std::string input;
        std::string says;
    } cases[] = {
        {"an empty file", "", notBiff8},
        {"a text spreadsheet", "ID;P\r\nC;Y1;X1;K\"text\"\r\n", notBiff8},
        {"a container cut in its header", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "short",
         "the file is damaged (the container's header is incomplete)"},
        {"a BIFF5 stream named Book", BuildCompoundFile({{u"Book", biff5}}), notBiff8},
        {"a BIFF5 stream named Workbook", BuildCompoundFile({{u"Workbook", biff5}}), notBiff8},
        {"a document of another program", BuildCompoundFile({{u"WordDocument", std::string(5000, 'w')}}), notBiff8},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(ReadBytes(c.input, error), nullptr) << c.what;
        EXPECT_EQ(error, "cannot open workbook 书/目录.xls: " + c.says) << c.what;
    }
}

// Some report writers name the BIFF8 stream "Book", the name of older
// versions' stream; it is read when there is no "Workbook" stream and its
// BOF says BIFF8.
TEST(WorkbookTest, ReadsABiff8StreamNamedBook) {
    const std::string stream = TestDataStream("cached_results.xls");
    const std::string other = WorkbookStream({CellXf(0)}, {{NumberRecord(0, 0, 42)}});
    std::string biff5 = JoinRecords({{0x0809, LittleEndian16(0x0500) + LittleEndian16(0x0005) + std::string(4, '\0')}, Eof()});
    const struct {
        const char* what;
        std::vector<std::pair<std::u16string, std::string>> streams;
        std::string firstCell;  // empty: refused as no BIFF8 workbook
    } cases[] = {
        {"Book alone", {{u"Book", stream}}, "文本"},
        {"BOOK among other streams", {{u"\x05SummaryInformation", std::string(200, 's')}, {u"BOOK", stream}}, "文本"},
        {"Workbook before Book", {{u"Book", other}, {u"Workbook", stream}}, "文本"},
        {"Book in BIFF5", {{u"Book", biff5}}, ""},
        {"Book of no records", {{u"Book", "??"}}, ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        std::string error;
        auto workbook = ReadBytes(BuildCompoundFile(test.streams), error);
        if (test.firstCell.empty()) {
            EXPECT_EQ(workbook, nullptr);
            EXPECT_EQ(error, "cannot open workbook 书/目录.xls: not an Excel 97-2003 (BIFF8) workbook");
            continue;
        }
        ASSERT_TRUE(workbook) << error;
        EXPECT_EQ(SheetAt(*workbook, 1).Cell(1, 1).text, test.firstCell);
        // Worksheet 3 must report 4 rows, as it does under the "Workbook" name, so the whole
        // stream was read.
        EXPECT_EQ(SheetAt(*workbook, 3).LastUsedRow(), 4);
    }
}

// Every cell of the first rows and columns of every sheet, one line each.
std::vector<std::string> CellDump(Workbook& workbook) {
    std::vector<std::string> lines;
    std::string error;
    // The loop ends at the first position that gives null. Rows go one past the last used row, so
    // a cell reported beyond it would show in the dump.
    for (int position = 1; const Worksheet* sheet = workbook.Sheet(position, error); ++position) {
        lines.push_back("sheet " + std::to_string(position) + ": " + std::to_string(sheet->LastUsedRow()) + " rows");
        for (int row = 1; row <= sheet->LastUsedRow() + 1; ++row) {
            for (int column = 1; column <= 16; ++column) {
                CellValue cell = sheet->Cell(row, column);
                if (cell.kind == Kind::kEmpty) continue;
                // The kind is printed as its enum integer, and empty cells are left out.
                lines.push_back(std::to_string(row) + "," + std::to_string(column) + ": " +
                                std::to_string(static_cast<int>(cell.kind)) + " " + std::to_string(cell.number) +
                                " " + cell.text);
            }
        }
    }
    return lines;
}

// The spreadsheet program opens these without asking: encrypted with its
// default password, in both forms, over many re-keyed blocks, and as
// LibreOffice saves a workbook with a protected structure.
TEST(WorkbookTest, OpensWorkbooksSavedWithTheDefaultPassword) {
    auto plain = OpenTestWorkbook("xlwt_cells.xls");
    auto protectedCopy = OpenTestWorkbook("protected_cryptoapi.xls");
    ASSERT_TRUE(plain && protectedCopy);
    // The encrypted copy must match the plain workbook in every dumped cell of every sheet.
    EXPECT_EQ(CellDump(*protectedCopy), CellDump(*plain));

    for (const char* file : {"protected_rc4.xls", "protected_cryptoapi_40bit.xls", "protected_structure.xls"}) {
        SCOPED_TRACE(file);
        auto workbook = OpenTestWorkbook(file);
        ASSERT_TRUE(workbook);
        // All three files hold the same two sheets, so each form of encryption is checked against
        // the same cells.
        ExpectCells(SheetAt(*workbook, 1), {Text(1, 1, "受保护"), Number(1, 2, 42), Empty(2, 1)});
        ExpectCells(SheetAt(*workbook, 2), {Text(2, 3, "第二张"), Empty(1, 1)});
    }
}

TEST(WorkbookTest, RefusesAWorkbookWithAnotherPassword) {
    std::string error;
    EXPECT_EQ(OpenWorkbook(CorePath(TestDataFile("protected_password.xls").string()), error), nullptr);
    EXPECT_THAT(error, HasSubstr("cannot open workbook "));
    EXPECT_THAT(error, HasSubstr("testdata/protected_password.xls: the workbook is protected by a password; "
                                 "save it without one"));
}

// XOR obfuscation with the default password: the FILEPASS record that
// such files in the wild carry, and every cell as in the plain workbook.
TEST(WorkbookTest, OpensWorkbooksXorObfuscatedWithTheDefaultPassword) {
    for (const char* file : {"xlwt_cells.xls", "cached_results.xls"}) {
        SCOPED_TRACE(file);
        const std::string plain = TestDataStream(file);
        const std::string obfuscated = XorObfuscatedWithDefaultPassword(plain);
        std::vector<Record> records = SplitRecords(obfuscated);
        ASSERT_GT(records.size(), 2u);
        EXPECT_EQ(records[1].type, 0x002F);
        EXPECT_EQ(records[1].data, std::string("\x00\x00\x59\xB3\x0A\x9A", 6));
        auto plainWorkbook = ReadStream(plain);
        auto workbook = ReadStream(obfuscated);
        EXPECT_EQ(CellDump(*workbook), CellDump(*plainWorkbook));
    }
    // The texts are hidden in the file.
    EXPECT_NE(TestDataStream("xlwt_cells.xls").find("English"), std::string::npos);
    EXPECT_EQ(XorObfuscatedWithDefaultPassword(TestDataStream("xlwt_cells.xls")).find("English"), std::string::npos);
}

// The key and verifier that a password gives: the default password's as
// files in the wild store them, "abcdefghij"'s verifier as the
// OpenOffice.org description of the Excel format works it through.
TEST(XorPasswordKeysTest, AcceptsAPasswordOnlyByItsKeyAndVerifier) {
    const struct {
        std::string_view password;
        uint16_t key;
        uint16_t verifier;
        bool accepted;
    } cases[] = {
        {"VelvetSweatshop", 0xB359, 0x9A0A, true}, {"abcdefghij", 0x4213, 0xFEF1, true},
        {"abcdefghij", 0x4213, 0xFEF0, false},     {"abcdefghij", 0x4212, 0xFEF1, false},
        {"VelvetSweatshop", 0x4213, 0xFEF1, false}, {"", 0xB359, 0x9A0A, false},
        {"VelvetSweatshops", 0xB359, 0x9A0A, false},
    };
    for (const auto& test : cases) {
        // Read takes four bytes, key and then verifier. UsePassword accepts a password only if it
        // gives both: one differing bit in either refuses it, as do an empty password and one
        // character too many.
        std::optional<XorPasswordKeys> keys = XorPasswordKeys::Read(LittleEndian16(test.key) + LittleEndian16(test.verifier));
        ASSERT_TRUE(keys);
        EXPECT_EQ(keys->UsePassword(test.password), test.accepted) << test.password << " " << test.key;
    }
    // Three bytes lack part of the verifier, so Read gives no keys.
    EXPECT_FALSE(XorPasswordKeys::Read("\x59\xB3\x0A"));
}

// A CryptoAPI header: RC4 with SHA-1 unless told otherwise, a 128-bit key,
// a verifier that no password opens.
std::string CryptoApiHeader(uint32_t algorithm, uint32_t keyBits) {
    // The EncryptionHeader holds flags, an extra size, the algorithm, SHA-1 as the hash (0x8004),
    // the key size in bits, the provider type and 8 reserved bytes.
    std::string header = LittleEndian32(0x04) + LittleEndian32(0) + LittleEndian32(algorithm) +
                         LittleEndian32(0x8004) + LittleEndian32(keyBits) + LittleEndian32(1) + std::string(8, '\0');
    // Version 4.2 and the 32-byte header are followed by the EncryptionVerifier: a 16-byte salt
    // with a 16-byte encrypted verifier, then a 20-byte encrypted hash.
    return LittleEndian16(4) + LittleEndian16(2) + LittleEndian32(0x04) + LittleEndian32(32) + header +
           LittleEndian32(16) + std::string(32, '\x5A') + LittleEndian32(20) + std::string(20, '\x5A');
}

TEST(WorkbookTest, RefusesEncryptionItCannotUndo) {
    const std::string kProtected = "cannot open workbook 书/目录.xls: the workbook is protected by a password; "
                                   "save it without one";
    const std::string kDamaged = "cannot open workbook 书/目录.xls: the file is damaged (its password record is too short)";
    // FILEPASS type 1 with version 1.1 is plain RC4, followed by 48 bytes: salt, verifier and
    // verifier hash of 16 bytes each.
    const std::string rc4 = LittleEndian16(1) + LittleEndian16(1) + LittleEndian16(1);
    const struct {
        const char* what;
        std::string filePass;
        std::string error;
    } cases[] = {
        {"XOR obfuscation", LittleEndian16(0) + LittleEndian16(0x1234) + LittleEndian16(0x5678), kProtected},
        {"XOR obfuscation, the default password's key with another verifier",
         LittleEndian16(0) + LittleEndian16(0xB359) + LittleEndian16(0x9A0B), kProtected},
        {"XOR obfuscation, the default password's verifier with another key",
         LittleEndian16(0) + LittleEndian16(0xB358) + LittleEndian16(0x9A0A), kProtected},
        {"XOR obfuscation, cut in its verifier", LittleEndian16(0) + LittleEndian16(0xB359) + "\x0A", kDamaged},
        {"an unknown type", std::string(54, '\x01'), kProtected},
        {"RC4, a verifier that the default password fails", rc4 + std::string(48, '\x33'), kProtected},
        {"RC4, an unknown version", LittleEndian16(1) + LittleEndian16(5) + LittleEndian16(5) + std::string(48, '\0'),
         kProtected},
        {"CryptoAPI, RC4 that the default password fails", LittleEndian16(1) + CryptoApiHeader(0x6801, 128), kProtected},
        {"CryptoAPI, AES", LittleEndian16(1) + CryptoApiHeader(0x660E, 128), kProtected},
        {"CryptoAPI, a 136-bit key", LittleEndian16(1) + CryptoApiHeader(0x6801, 136), kProtected},
        {"CryptoAPI, cut before the verifier hash", (LittleEndian16(1) + CryptoApiHeader(0x6801, 128)).substr(0, 100),
         kDamaged},
        {"RC4, cut in the salt", rc4 + std::string(10, '\0'), kDamaged},
        {"no type", "\x01", kDamaged},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        std::vector<Record> records = SplitRecords(TestDataStream("cached_results.xls"));
        // The FILEPASS record goes right after the globals' BOF, where files carry it.
        records.insert(records.begin() + 1, Record{0x002F, test.filePass});
        std::string error;
        EXPECT_EQ(ReadBytes(BuildCompoundFile({{u"Workbook", JoinRecords(records)}}), error), nullptr);
        EXPECT_EQ(error, test.error);
    }
}

TEST(WorkbookTest, DamagedRecordsGiveAnError) {
    const std::string stream = TestDataStream("cached_results.xls");
    struct Case {
        const char* what;
        std::string stream;
        int failingSheet;  // 0: the globals are damaged
        const char* message;
    };
    std::string longLast = stream;
    // EOF has no data, so the stream's last two bytes are its length field.
    longLast[longLast.size() - 2] = 100;  // the last EOF claims 100 bytes
    std::vector<Record> badIndex = SplitRecords(stream);
    for (Record& record : badIndex) {
        // 0x00FD is LABELSST. Its shared string index follows row, column and format index, at
        // data offset 6, and 99999 lies past every entry.
        if (record.type == 0x00FD) record.data.replace(6, 4, LittleEndian32(99999));
    }
    size_t globalsEof = 0;  // offset of the globals' EOF record
    for (const Record& record : SplitRecords(stream)) {
        if (record.type == 0x000A) break;
        // Each record counts 4 header bytes plus its data. The sum stops at the globals' EOF, so
        // cutting there drops that EOF, and one byte less cuts the record before it.
        globalsEof += 4 + record.data.size();
    }
    const Case cases[] = {
        {"record past the end", longLast, 3, "a record runs past the end of the workbook stream"},
        {"globals cut off", stream.substr(0, globalsEof), 0, "the workbook stream ends inside the workbook globals"},
        {"globals cut in a record", stream.substr(0, globalsEof - 1), 0, "a record runs past the end of the workbook stream"},
        {"missing shared string", JoinRecords(badIndex), 1, "a text cell refers to a shared string that does not exist"},
        {"sheet cut off", stream.substr(0, stream.size() - 4), 3, "the workbook stream ends inside a worksheet"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        std::string error;
        auto workbook = ReadBytes(BuildCompoundFile({{u"Workbook", test.stream}}), error);
        // A damaged worksheet refuses the whole workbook at once, before
        // the export has emptied any text.
        EXPECT_EQ(workbook, nullptr);
        // Damage in the globals reports "cannot open workbook", while damage in a worksheet
        // reports "cannot read worksheet N" with that position.
        if (test.failingSheet == 0) {
            EXPECT_EQ(error, std::string("cannot open workbook 书/目录.xls: the file is damaged (") + test.message + ")");
        } else {
            EXPECT_EQ(error, "cannot read worksheet " + std::to_string(test.failingSheet) +
                                 " of workbook 书/目录.xls: the file is damaged (" + test.message + ")");
        }
    }
}

// Every cut of a file loses sectors that the workbook needs, so every cut
// gives an error, at the latest when a worksheet is read.
TEST(WorkbookTest, TruncatedFilesGiveAnError) {
    const std::string file = ReadFile(TestDataFile("cached_results.xls"));
    // A step of 97 bytes tries many cut points across the file without a case for every byte.
    for (size_t length = 0; length < file.size(); length += 97) {
        SCOPED_TRACE("length " + std::to_string(length));
        std::string error;
        auto workbook = ReadBytes(std::string_view(file).substr(0, length), error);
        // Worksheets are read only until the first error, since a cut may fail at opening or at a
        // later sheet.
        for (int position = 1; workbook && position <= 3 && error.empty(); ++position) {
            workbook->Sheet(position, error);
        }
        EXPECT_THAT(error, HasSubstr("书/目录.xls: "));
    }
}

TEST(WorkbookTest, BrokenSectorChainsGiveAnError) {
    std::string file = BuildCompoundFile({{u"Workbook", TestDataStream("cached_results.xls")}});
    struct Case {
        const char* what;
        size_t offset;  // of a 32-bit value to overwrite
        uint32_t value;
    };
    // With 512-byte sectors, the header fills the first 512 bytes and sector 0 follows it.
    const size_t fat = 512;  // the first FAT sector follows the header
    // 0x4C holds the header's first FAT sector number and 0x2C the FAT sector count. FAT entry 1
    // pointing at itself makes the directory chain a cycle. Entry 10 of the stream chain is set
    // past any sector, to end of chain too early, or back to an earlier sector.
    const Case cases[] = {
        {"FAT sector out of the file", 0x4C, 5000},
        {"FAT sector count beyond the file", 0x2C, 100000},
        {"directory chain cycle", fat + 4 * 1, 1},
        {"stream chain out of range", fat + 4 * 10, 0x7FFFFFFF},
        {"stream chain ends early", fat + 4 * 10, 0xFFFFFFFE},
        {"stream chain loops back", fat + 4 * 10, 4},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        std::string damaged = file;
        damaged.replace(test.offset, 4, LittleEndian32(test.value));
        std::string error;
        EXPECT_EQ(ReadBytes(damaged, error), nullptr);
        EXPECT_THAT(error, HasSubstr("cannot open workbook 书/目录.xls: the file is damaged ("));
    }
}

}  // namespace
}  // namespace quendra
