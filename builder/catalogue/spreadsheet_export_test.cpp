/*
 * Tests for the two workbook exports, run on fake worksheets handed over by a fake opener and
 * written into the working folder's "all" texts. Each test builds its sheets cell by cell, runs
 * ExportCatalogue or ExportVocabulary, then compares the bytes of each text and every message the
 * recording interface received. Tests about failures first seed the texts with earlier content.
 * This shows what an unreadable workbook, a missing sheet, an uncreatable text or a refused cell
 * leaves behind, and whether the outcome ends the step.
 */
#include "spreadsheet_export.h"

#include "fake_workbook.h"
#include "file_routines.h"
#include "host_path.h"
#include "step_test.h"
#include "test_support.h"
#include "text_encoding.h"
#include "text_fields.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace quendra {
namespace {

using testing::FakeOpener;
using testing::FakeWorksheet;
using testing::HostName;
using testing::ReadFile;
using testing::RecordingUserInterface;
using testing::WorkingFolder;
using testing::WriteFile;

using Messages = std::vector<std::string>;

// What the vocabulary step says a refused cell leaves.
constexpr std::string_view kCallersNote = "what the caller made of the texts";

// Runs both exports with one workbook path and fixed text names, so each test states only the
// sheets it changes.
class ExportTest : public testing::StepTest {
protected:
    // A column count of 16 exports columns A to P, the width of the header in Catalogue(). Column
    // O still ends sheet 1 whatever the count.
    ExportOutcome ExportCatalogue(std::vector<FakeWorksheet> sheets, int columnCount = 16) {
        return ExportCatalogueWorkbook(app, workbookPath_, "Tovin目录.txt", columnCount, FakeOpener(std::move(sheets)));
    }
    ExportOutcome ExportVocabulary(FakeWorksheet sheet) {
        return ExportVocabularyWorkbook(app, workbookPath_, "词汇.txt", kCallersNote, FakeOpener({std::move(sheet)}));
    }

    // Messages name the workbook through DisplayPath of this path, so expectations build the same
    // quoted prefix.
    std::string workbookPath_ = folder.CorePath() + "\\书\\目录.xls";
};

// The first `count` lines of a text, each with its CR LF.
std::string FirstLines(std::string_view text, int count) {
    // Each pass moves `end` just past the next CR LF. A count of 2 on kCatalogueText keeps the
    // header and the row numbered 1.
    std::size_t end = 0;
    for (int i = 0; i < count; ++i) end = text.find("\r\n", end) + 2;
    return std::string(text.substr(0, end));
}

// A header row and two description rows.
FakeWorksheet Descriptions() {
    // Row 4 has no key in column A, so sheet 2 ends after row 3. Row 3 fills only A, so its B and
    // C come out as empty fields.
    FakeWorksheet sheet;
    sheet.Text(1, 'A', "关键字").Text(1, 'B', "内容").Text(1, 'C', "简介");
    sheet.Text(2, 'A', "视频ID").Text(2, 'B', "片头").Number(2, 'C', 3);
    sheet.Text(3, 'A', "文档");
    return sheet;
}

constexpr const char* kDescriptionsText =
    "关键字\t内容\t简介\r\n"
    "视频ID\t片头\t3\r\n"
    "文档\t\t\r\n";

// Row 2 shows how cells render. The number 7.9 is written "7" and -3.7 is written "-3", the Other
// cell in G is written empty, and the spaces around the topic are kept. Row 5 is filled only in
// column A, which HoldsCells never checks, so it does not count as left out.
FakeWorksheet Catalogue() {
    FakeWorksheet sheet;
    const char* header[] = {"序号", "版本", "科目", "年级", "一级", "二级", "视频ID", "文档",
                            "Flash", "词汇", "课文", "实验", "数学同步", "VX", "主题", "Flash实验室"};
    for (char column = 'A'; column <= 'P'; ++column) sheet.Text(1, column, header[column - 'A']);
    sheet.Number(2, 'A', 1).Text(2, 'B', "人教版").Text(2, 'C', "数学").Number(2, 'D', 7.9).Text(2, 'O', " 名师 ");
    sheet.Other(2, 'G').Number(2, 'P', -3.7);
    sheet.Text(3, 'O', "讲解");  // empty except for the topic
    sheet.Number(4, 'A', 2);      // no topic: ends the catalogue
    sheet.Number(5, 'A', 3);      // numbered ahead of its content
    return sheet;
}

constexpr const char* kCatalogueText =
    "序号\t版本\t科目\t年级\t一级\t二级\t视频ID\t文档\tFlash\t词汇\t课文\t实验\t数学同步\tVX\t主题\tFlash实验室\r\n"
    "1\t人教版\t数学\t7\t\t\t\t\t\t\t\t\t\t\t 名师 \t-3\r\n"
    "\t\t\t\t\t\t\t\t\t\t\t\t\t\t讲解\t\r\n";

// No message is expected, because the only row below the end (row 5) is filled just in column A.
TEST_F(ExportTest, CatalogueRowsUpToTheFirstEmptyTopicAndDescriptionsUpToTheFirstEmptyKey) {
    EXPECT_EQ(ExportCatalogue({Catalogue(), Descriptions()}), ExportOutcome::kReturned);
    EXPECT_EQ(All("Tovin目录.txt"), kCatalogueText);
    EXPECT_EQ(All("目录内容.txt"), kDescriptionsText);
    EXPECT_EQ(ui.messages, Messages{});
}

// A row that holds cells below the end of its sheet is not read: the
// editor is told where the sheet ends and how many such rows are left out.
TEST_F(ExportTest, RowsThatHoldCellsBelowTheEndAreReportedAsLeftOut) {
    // Trace for sheet 1, which ends at row 4. Row 4 counts because of E, and row 5 counts because
    // of E and O. Row 6 holds only spaces, which HoldsCells treats as blank. That gives 2. On
    // sheet 2 the end is row 4, and row 5 counts through its ending column A, which gives 1. The
    // test expects each report to count as a failure.
    FakeWorksheet catalogue = Catalogue();
    catalogue.Text(4, 'E', "第一章");
    catalogue.Text(5, 'E', "第二章").Text(5, 'O', "讲解");
    catalogue.Text(6, 'A', " ").Text(6, 'B', " ");
    FakeWorksheet descriptions = Descriptions();
    descriptions.Text(5, 'A', "不导出");
    EXPECT_EQ(ExportCatalogue({catalogue, descriptions}), ExportOutcome::kReturned);
    EXPECT_EQ(All("Tovin目录.txt"), kCatalogueText);
    EXPECT_EQ(All("目录内容.txt"), kDescriptionsText);
    const std::string workbook = "\"" + DisplayPath(workbookPath_) + "\": ";
    EXPECT_EQ(ui.messages,
              (Messages{workbook + "sheet 1, row 4, column O is empty and ends the sheet; 2 row(s) from there on hold "
                                   "cells and are left out",
                        workbook + "sheet 2, row 4, column A is empty and ends the sheet; 1 row(s) from there on hold "
                                   "cells and are left out"}));
    EXPECT_EQ(ui.Failures(), 2);
}

// Row 1 has an empty ending cell, so each loop stops before any line and each text is created
// empty. The rows below are reported as left out, but this test checks only the texts.
TEST_F(ExportTest, EmptyHeaderEndingCellsGiveEmptyTexts) {
    FakeWorksheet catalogue;
    catalogue.Text(1, 'A', "序号").Text(2, 'O', "讲解");
    FakeWorksheet descriptions;
    descriptions.Text(1, 'B', "内容").Text(2, 'A', "文档");
    EXPECT_EQ(ExportCatalogue({catalogue, descriptions}), ExportOutcome::kReturned);
    EXPECT_EQ(All("Tovin目录.txt"), "");
    EXPECT_EQ(All("目录内容.txt"), "");
}

// Column O of row 1 keeps that row in, though only A and B are written. Row 2 has no O, so it ends
// the sheet even though A is filled.
TEST_F(ExportTest, ColumnOEndsTheCatalogueWhateverTheColumnCount) {
    FakeWorksheet catalogue;
    catalogue.Text(1, 'A', "a1").Text(1, 'B', "b1").Text(1, 'O', "o1");
    catalogue.Text(2, 'A', "a2");
    EXPECT_EQ(ExportCatalogue({catalogue, Descriptions()}, 2), ExportOutcome::kReturned);
    EXPECT_EQ(All("Tovin目录.txt"), "a1\tb1\r\n");
}

// The loop stops at the last used row, so row 3 is not exported even though it has a topic.
TEST_F(ExportTest, RowsPastTheLastUsedRowAreNotRead) {
    FakeWorksheet catalogue = Catalogue();
    catalogue.UsedTo(2);
    EXPECT_EQ(ExportCatalogue({catalogue, Descriptions()}), ExportOutcome::kReturned);
    EXPECT_EQ(All("Tovin目录.txt"), FirstLines(kCatalogueText, 2));
}

// A workbook that cannot be read ends the step before any text is touched;
// one without the second sheet ends it after the catalogue text.
TEST_F(ExportTest, AWorkbookThatFailsEndsTheStep) {
    // Case 1: the opener gets no sheets, fails, and no text is touched. Case 2: sheet 2 is
    // missing, so the catalogue text is written in full and the descriptions text is created empty
    // before the sheet error is shown.
    const struct {
        std::vector<FakeWorksheet> sheets;
        const char* message;
        std::string catalogue;
        std::optional<std::string> descriptions;  // none: not created
    } cases[] = {
        {{}, "not a workbook", "earlier\r\n", std::nullopt},
        {{Catalogue()}, "no sheet 2", kCatalogueText, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ui.messages.clear();
        WriteFile(folder.AllFile("Tovin目录.txt"), "earlier\r\n");
        // The descriptions text is seeded only where it is expected to exist. This keeps the "not
        // created" check in the first case meaningful.
        if (c.descriptions) WriteFile(folder.AllFile("目录内容.txt"), "earlier\r\n");
        EXPECT_EQ(ExportCatalogue(c.sheets), ExportOutcome::kStepEnded);
        EXPECT_EQ(ui.messages, Messages{c.message});
        EXPECT_EQ(All("Tovin目录.txt"), c.catalogue);
        EXPECT_EQ(Exists("目录内容.txt") ? std::optional(All("目录内容.txt")) : std::nullopt, c.descriptions);
    }
}

// A text that cannot be created ends the export but not the step; the
// catalogue text is written first, so the descriptions keep an earlier run's.
TEST_F(ExportTest, AnUncreatableTextEndsTheExportButNotTheStep) {
    // Texts are created in sheet order. If the descriptions text fails, the catalogue text is
    // already new. If the catalogue text fails, the loop returns before the descriptions text,
    // which keeps the earlier content.
    const struct {
        const char* uncreatable;
        const char* other;
        std::string otherAfter;
    } cases[] = {
        {"目录内容.txt", "Tovin目录.txt", kCatalogueText},
        {"Tovin目录.txt", "目录内容.txt", "earlier\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uncreatable);
        ui.messages.clear();
        // A folder of the same name makes the text impossible to create.
        std::filesystem::create_directory(folder.AllFile(c.uncreatable));
        WriteFile(folder.AllFile(c.other), "earlier\r\n");
        EXPECT_EQ(ExportCatalogue({Catalogue(), Descriptions()}), ExportOutcome::kReturned);
        EXPECT_EQ(ui.messages, Messages{NotCreated(c.uncreatable)});
        EXPECT_EQ(All(c.other), c.otherAfter);
        // Removing both paths lets the next case start from an empty folder.
        std::filesystem::remove(folder.AllFile(c.uncreatable));
        std::filesystem::remove(folder.AllFile(c.other));
    }
}

// Each text is created anew, so a shorter second run leaves no line of the first. One filled O
// cell in a 16-column row gives 14 empty fields before the topic and one after it.
TEST_F(ExportTest, ASecondRunOnFewerRowsLeavesNothingOfTheFirst) {
    ASSERT_EQ(ExportCatalogue({Catalogue(), Descriptions()}), ExportOutcome::kReturned);
    FakeWorksheet catalogue;
    catalogue.Text(1, 'O', "主题");
    FakeWorksheet descriptions;
    descriptions.Text(1, 'A', "关键字");
    EXPECT_EQ(ExportCatalogue({catalogue, descriptions}), ExportOutcome::kReturned);
    EXPECT_EQ(All("Tovin目录.txt"), "\t\t\t\t\t\t\t\t\t\t\t\t\t\t主题\t\r\n");
    EXPECT_EQ(All("目录内容.txt"), "关键字\t\t\r\n");
}

// A cell that would break its line refuses the workbook before any text is
// touched: the message names the place, and both texts keep the bytes of
// the last run.
TEST_F(ExportTest, ACellThatWouldBreakItsLineLeavesBothTextsAsTheyWere) {
    // On sheet 1 the 4096-byte cell goes past the catalogue field limit. Sheet 2 cases refuse only
    // TAB and CR LF. Both sheets are rendered before any text is created, so a refusal on sheet 2
    // also leaves sheet 1's text untouched.
    const struct {
        char sheet;
        int row;
        char column;
        std::string cell;
        const char* place;
    } cases[] = {
        {1, 3, 'H', "a\tb", "sheet 1, row 3, column H holds a TAB"},
        {1, 2, 'P', "第一行\r\n第二行", "sheet 1, row 2, column P holds a line break (CR LF)"},
        {1, 3, 'A', std::string(4096, 'x'), "sheet 1, row 3, column A holds 4096 bytes or more"},
        {2, 3, 'C', "a\tb", "sheet 2, row 3, column C holds a TAB"},
        {2, 2, 'B', "\r\n", "sheet 2, row 2, column B holds a line break (CR LF)"},
    };
    const std::string earlierCatalogue = "earlier\tcatalogue\r\n";
    // The explicit length of 23 keeps the trailing NUL byte, so the comparison shows that the
    // file's bytes are left exactly as they were.
    const std::string earlierDescriptions("earlier\tdescriptions\r\n\0", 23);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        ui.messages.clear();
        WriteFile(folder.AllFile("Tovin目录.txt"), earlierCatalogue);
        WriteFile(folder.AllFile("目录内容.txt"), earlierDescriptions);
        std::vector<FakeWorksheet> sheets{Catalogue(), Descriptions()};
        sheets[c.sheet - 1].Text(c.row, c.column, c.cell);
        EXPECT_EQ(ExportCatalogue(sheets), ExportOutcome::kStepEnded);
        EXPECT_EQ(ui.messages, Messages{"cannot export \"" + DisplayPath(workbookPath_) + "\": " + c.place +
                                         "; the texts are left as they were"});
        EXPECT_EQ(All("Tovin目录.txt"), earlierCatalogue);
        EXPECT_EQ(All("目录内容.txt"), earlierDescriptions);
    }
}

// A character GBK cannot hold is written as "?" (the reader's), and each
// cell that holds one is named with its characters; the export goes on.
TEST_F(ExportTest, CharactersGbkCannotHoldAreWrittenAsQuestionMarksAndNamed) {
    // The second argument lists the characters the cell could not map, while the text already
    // holds "?". Column H lists the same character twice, but the expected message names it once.
    FakeWorksheet catalogue = Catalogue();
    catalogue.Text(3, 'H', "?的?", U"\U00020BB7\U00020BB7").Text(3, 'M', "单元?", U"\U0001F600");
    FakeWorksheet descriptions = Descriptions();
    descriptions.Text(2, 'B', "片?", U"\uD55C");
    EXPECT_EQ(ExportCatalogue({catalogue, descriptions}), ExportOutcome::kReturned);
    std::string place = "\"" + DisplayPath(workbookPath_) + "\": sheet ";
    auto named = [&](std::string_view cell, std::u32string_view characters) {
        return place + std::string(cell) + " holds " + CharactersForMessage(characters) +
               ", which GBK cannot hold: written as \"?\"";
    };
    EXPECT_EQ(ui.messages, (Messages{named("1, row 3, column H", U"\U00020BB7"),
                                      named("1, row 3, column M", U"\U0001F600"),
                                      named("2, row 2, column B", U"\uD55C")}));
    // The export goes on after these messages, and the cells are written with their "?" as stored.
    EXPECT_EQ(All("Tovin目录.txt"),
              FirstLines(kCatalogueText, 2) + "\t\t\t\t\t\t\t?的?\t\t\t\t\t单元?\t\t讲解\t\r\n");
    EXPECT_EQ(All("目录内容.txt"), "关键字\t内容\t简介\r\n视频ID\t片?\t3\r\n文档\t\t\r\n");
}

// A lone half of a UTF-16 pair is no character at all: the cell is said
// to hold one that is not valid, not one that GBK lacks.
TEST_F(ExportTest, ABrokenCharacterIsNamedAsNotValid) {
    FakeWorksheet catalogue = Catalogue();
    // The lone high half sorts into the broken list and the emoji into the other list. The message
    // about GBK therefore comes before the one about a character that is not valid.
    catalogue.Text(3, 'H', "?一?", std::u32string({0xD83D, 0x1F600}));
    EXPECT_EQ(ExportCatalogue({catalogue, Descriptions()}), ExportOutcome::kReturned);
    const std::string place = "\"" + DisplayPath(workbookPath_) + "\": sheet 1, row 3, column H holds ";
    EXPECT_EQ(ui.messages,
              (Messages{place + CharactersForMessage(U"\U0001F600") + ", which GBK cannot hold: written as \"?\"",
                        place + "a character that is not valid (half of a UTF-16 pair, U+D83D): written as \"?\""}));
    EXPECT_EQ(All("Tovin目录.txt"), FirstLines(kCatalogueText, 2) + "\t\t\t\t\t\t\t?一?\t\t\t\t\t\t\t讲解\t\r\n");
}

// A NUL would end the title on the device; the other control bytes are
// marks of the texts. Each is dropped from its cell, which is named; TAB,
// CR and LF are not among them.
TEST_F(ExportTest, ControlBytesInCatalogueCellsAreDroppedAndTheCellNamed) {
    FakeWorksheet catalogue = Catalogue();
    // The literals are joined as std::string so that the NULs stay inside the cell instead of
    // ending it.
    catalogue.Text(3, 'E', std::string("第一章") + '\0' + "有理数" + '\0').Text(3, 'G', "\x01v1\x11\x1F\x7F");
    FakeWorksheet descriptions = Descriptions();
    descriptions.Text(2, 'C', "简\x02介\n");
    EXPECT_EQ(ExportCatalogue({catalogue, descriptions}), ExportOutcome::kReturned);
    const std::string place = "\"" + DisplayPath(workbookPath_) + "\": sheet ";
    EXPECT_EQ(ui.messages, (Messages{place + "1, row 3, column E holds the control byte(s) \\x00: left out",
                                      place + "1, row 3, column G holds the control byte(s) \\x01, \\x11, \\x1F: left out",
                                      place + "2, row 2, column C holds the control byte(s) \\x02: left out"}));
    // \x7F is not among the dropped bytes and is written through. The dropped NULs join "第一章" and
    // "有理数".
    EXPECT_EQ(All("Tovin目录.txt"),
              FirstLines(kCatalogueText, 2) + "\t\t\t\t第一章有理数\t\tv1\x7F\t\t\t\t\t\t\t\t讲解\t\r\n");
    // The lone LF in the description is kept and not named, while \x02 is dropped.
    EXPECT_EQ(All("目录内容.txt"), "关键字\t内容\t简介\r\n视频ID\t片头\t简介\n\r\n文档\t\t\r\n");
}

// Alt+Enter breaks a line inside a cell with a lone LF; a lone CR is as
// harmless to readers that split lines at CR LF.
TEST_F(ExportTest, LoneLineBreaksAreWrittenAsStored) {
    // Only the CR LF pair is refused, as the refusal test shows. A lone LF or CR in any order
    // passes without a message.
    FakeWorksheet catalogue = Catalogue();
    catalogue.Text(3, 'H', "第一行\n第二行").Text(3, 'I', "a\rb\n\r");
    FakeWorksheet descriptions = Descriptions();
    descriptions.Text(3, 'C', "简介\n");
    EXPECT_EQ(ExportCatalogue({catalogue, descriptions}), ExportOutcome::kReturned);
    EXPECT_EQ(ui.messages, Messages{});
    EXPECT_EQ(All("Tovin目录.txt"), FirstLines(kCatalogueText, 2) +
                                         "\t\t\t\t\t\t\t第一行\n第二行\ta\rb\n\r\t\t\t\t\t\t讲解\t\r\n");
    EXPECT_EQ(All("目录内容.txt"), "关键字\t内容\t简介\r\n视频ID\t片头\t3\r\n文档\t\t简介\n\r\n");
}

// Only the readers of the catalogue text limit its fields.
TEST_F(ExportTest, DescriptionsAndVocabularyHaveNoLengthLimit) {
    // The 5000-byte cell would be refused on sheet 1. Sheet 2 and the vocabulary sheet pass no
    // maximum, so both take it whole.
    const std::string longText(5000, 'x');
    FakeWorksheet descriptions = Descriptions();
    descriptions.Text(2, 'B', longText);
    EXPECT_EQ(ExportCatalogue({Catalogue(), descriptions}), ExportOutcome::kReturned);
    EXPECT_EQ(All("目录内容.txt"), "关键字\t内容\t简介\r\n视频ID\t" + longText + "\t3\r\n文档\t\t\r\n");

    FakeWorksheet words;
    words.Text(2, 'B', longText).Text(2, 'D', "word").Text(2, 'K', longText);
    EXPECT_EQ(ExportVocabulary(words), ExportOutcome::kReturned);
    // Fields follow kWordLineColumns: M, F, I, L, C, D, E, G, H, J, K. The empty C becomes "0",
    // and the long K is written last.
    EXPECT_EQ(All("词汇.txt"), "\t\t\t\t0\tword\t\t\t\t\t" + longText + "\r\n");
    // The unit opens before its row's word is added, so its first word is 1 and its count is 1.
    EXPECT_EQ(All("A.txt"), longText + "\t1\t1\r\n");
    EXPECT_EQ(ui.messages, Messages{});
}

// Columns of a word row: B unit title, C number, D word, M guess marker,
// F/L sounds, I picture, E G H J K further texts.
FakeWorksheet Vocabulary() {
    // Rows 2 and 3 hold words before any unit. Row 7's C is an Other cell, not an empty one.
    FakeWorksheet sheet;
    sheet.Text(1, 'B', "单元").Text(1, 'D', "单词");  // header, never read
    sheet.Text(2, 'D', "early").Number(2, 'C', 2.5);  // before any unit
    sheet.Text(3, 'D', "before").Text(3, 'C', "三");
    sheet.Text(4, 'B', "Unit 1");  // unit with no words
    sheet.Text(5, 'B', "Unit 2").Text(5, 'D', "apple").Text(5, 'M', "*").Text(5, 'F', "apple.mp3");
    sheet.Text(5, 'I', "apple.gif").Text(5, 'L', "apple2.mp3").Text(5, 'E', "e").Text(5, 'G', "g");
    sheet.Text(5, 'H', "h").Text(5, 'J', "j").Text(5, 'K', "k").Text(5, 'N', "not read").Text(5, 'A', "not read");
    sheet.Text(6, 'E', "neither B nor D: ignored");
    sheet.Text(7, 'D', "pear").Other(7, 'C');
    sheet.Text(8, 'B', "Unit 3");  // after the last word
    sheet.UsedTo(9);
    return sheet;
}

// Trace. early and before are words 1 and 2, with no unit to count them. Unit 1 opens at word 3
// and closes with 0 words when Unit 2 opens, also at word 3. Unit 2 counts apple and pear, which
// gives 2. Unit 3 opens at word 5 and is pushed after the loop with 0. Apple's empty C gives "0",
// but pear's Other C gives an empty field.
TEST_F(ExportTest, VocabularyWordLinesAndUnitLines) {
    EXPECT_EQ(ExportVocabulary(Vocabulary()), ExportOutcome::kReturned);
    EXPECT_EQ(ui.messages, Messages{});
    EXPECT_EQ(All("词汇.txt"),
              "\t\t\t\t2\tearly\t\t\t\t\t\r\n"
              "\t\t\t\t三\tbefore\t\t\t\t\t\r\n"
              "*\tapple.mp3\tapple.gif\tapple2.mp3\t0\tapple\te\tg\th\tj\tk\r\n"
              "\t\t\t\t\tpear\t\t\t\t\t\r\n");
    EXPECT_EQ(All("A.txt"),
              "Unit 1\t3\t0\r\n"
              "Unit 2\t3\t2\r\n"
              "Unit 3\t5\t0\r\n");
}

TEST_F(ExportTest, ControlBytesInVocabularyCellsAreDroppedAndTheCellNamed) {
    FakeWorksheet words = Vocabulary();
    // The explicit length keeps the NUL. The literal is split after \x03 so that "a" is not read
    // as another hex digit.
    words.Text(4, 'B', std::string("Unit\0 1", 7)).Text(7, 'D', "pe\x03" "ar");
    EXPECT_EQ(ExportVocabulary(words), ExportOutcome::kReturned);
    const std::string place = "\"" + DisplayPath(workbookPath_) + "\": sheet 1, row ";
    EXPECT_EQ(ui.messages, (Messages{place + "4, column B holds the control byte(s) \\x00: left out",
                                      place + "7, column D holds the control byte(s) \\x03: left out"}));
    EXPECT_EQ(CompleteLines(All("词汇.txt")).back(), "\t\t\t\t\tpear\t\t\t\t\t");
    EXPECT_EQ(CompleteLines(All("A.txt")).front(), "Unit 1\t3\t0");
}

TEST_F(ExportTest, VocabularyWithoutUnitsOrWords) {
    FakeWorksheet words;
    // From row 2 on, no B cell is filled, so A.txt is created but gets no line. Both words have an
    // empty C, which gives "0".
    words.Text(1, 'B', "单元").Text(2, 'D', "one").Text(3, 'D', "two");
    EXPECT_EQ(ExportVocabulary(words), ExportOutcome::kReturned);
    EXPECT_EQ(All("词汇.txt"), "\t\t\t\t0\tone\t\t\t\t\t\r\n\t\t\t\t0\ttwo\t\t\t\t\t\r\n");
    EXPECT_EQ(All("A.txt"), "");

    // With only row 1 used, the loop over rows from 2 never runs.
    FakeWorksheet headerOnly;
    headerOnly.Text(1, 'B', "单元").Text(1, 'D', "单词");
    EXPECT_EQ(ExportVocabulary(headerOnly), ExportOutcome::kReturned);
    EXPECT_EQ(All("词汇.txt"), "");
    EXPECT_EQ(All("A.txt"), "");
}

TEST_F(ExportTest, VocabularyFailures) {
    WriteFile(folder.AllFile("词汇.txt"), "earlier\r\n");
    // An opener with no sheets fails, so the step ends before either text is created. The words
    // text keeps its content and A.txt never appears.
    EXPECT_EQ(ExportVocabularyWorkbook(app, workbookPath_, "词汇.txt", kCallersNote, FakeOpener({})),
              ExportOutcome::kStepEnded);
    EXPECT_EQ(ui.messages, Messages{"not a workbook"});
    EXPECT_EQ(All("词汇.txt"), "earlier\r\n");
    EXPECT_FALSE(Exists("A.txt"));

    ui.messages.clear();
    // The words text is created, which empties it, before A.txt fails. The export then returns
    // without writing anything.
    std::filesystem::create_directory(folder.AllFile("A.txt"));
    EXPECT_EQ(ExportVocabulary(Vocabulary()), ExportOutcome::kReturned);
    EXPECT_EQ(ui.messages, Messages{NotCreated("A.txt")});
    EXPECT_EQ(All("词汇.txt"), "");
}

TEST_F(ExportTest, ARefusedVocabularyRowLeavesBothTextsAsTheyWere) {
    // The cases cover a word field, a unit title, and the empty-as-zero column C, which is checked
    // like any other. The message ends with the note the caller passed in.
    const struct {
        int row;
        char column;
        std::string cell;
        const char* place;
    } cases[] = {
        {7, 'K', "a\r\nb", "sheet 1, row 7, column K holds a line break (CR LF)"},
        {8, 'B', "Unit\t3", "sheet 1, row 8, column B holds a TAB"},
        {5, 'C', "\t", "sheet 1, row 5, column C holds a TAB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        ui.messages.clear();
        WriteFile(folder.AllFile("词汇.txt"), "earlier\tword\r\n");
        WriteFile(folder.AllFile("A.txt"), "earlier\t1\t1\r\n");
        FakeWorksheet sheet = Vocabulary();
        sheet.Text(c.row, c.column, c.cell);
        EXPECT_EQ(ExportVocabulary(sheet), ExportOutcome::kStepEnded);
        EXPECT_EQ(ui.messages, Messages{"cannot export \"" + DisplayPath(workbookPath_) + "\": " + c.place + "; " +
                                         std::string(kCallersNote)});
        EXPECT_EQ(All("词汇.txt"), "earlier\tword\r\n");
        EXPECT_EQ(All("A.txt"), "earlier\t1\t1\r\n");
    }
}

}  // namespace
}  // namespace quendra
