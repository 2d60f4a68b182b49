// The export on real .xls workbooks made by testdata/make_workbooks.sh.
#include "sheet_to_text.h"

#include "file_routines.h"
#include "host_path.h"
#include "step_test.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace quendra {
namespace {

using testing::HostName;
using testing::ReadFile;
using testing::RecordingUserInterface;
using testing::WorkingFolder;
using testing::WriteFile;

using Messages = std::vector<std::string>;

#define CATALOGUE_HEADER \
    "序号\t版本\t科目\t年级\t一级\t二级\t视频ID\t文档\tFlash\t词汇\t课文\t实验\t数学同步\tVX\t主题\tFlash实验室\r\n"

constexpr const char* kCatalogueText =
    CATALOGUE_HEADER
    "1\t人教版\t数学\t7\t第一章\t\t12\t-3\t0\t1000\t\t\t\t\t 名师 \t实验.swf\r\n"
    "\t\t\t\t\t\t\t\t\t\t\t\t\t\t讲解\t\r\n";

constexpr const char* kDescriptionsText =
    "关键字\t内容\t简介\r\n"
    "视频ID\t片头\t3\r\n"
    "文档\t\t\r\n";

class XlsExportTest : public testing::StepTest {
protected:
    XlsExportTest() {
        std::filesystem::create_directory(folder.path() / HostName("书"));
    }

    // Copies a test workbook into the book's folder under `gbkName` and
    // makes it the catalogue workbook of the path field.
    void UseWorkbook(const char* testWorkbook, std::string_view gbkName = "目录.xls") {
        const char* source = std::getenv("QUENDRA_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        std::filesystem::path target = folder.path() / HostName("书") / HostName(gbkName);
        std::filesystem::copy_file(std::filesystem::path(source) / "builder/catalogue/testdata" / testWorkbook, target,
                                   std::filesystem::copy_options::overwrite_existing);
        app.sheetPath = folder.CorePath() + "\\书\\" + std::string(gbkName);
    }
};

// Numbers 12.9 and 1000 stand in the General format of Chinese versions,
// "G/通用格式". (The reader's tests open workbooks saved with the default
// password.)
TEST_F(XlsExportTest, CatalogueWorkbook) {
    UseWorkbook("catalogue.xls");
    EXPECT_EQ(OnSheetToText(app), StepOutcome::kCompleted);
    EXPECT_EQ(ui.messages, Messages{"OK"});
    EXPECT_EQ(All("Tovin目录.txt"), kCatalogueText);
    EXPECT_EQ(All("目录内容.txt"), kDescriptionsText);
}

TEST_F(XlsExportTest, AWorkbookWithAPasswordToOpenLeavesTheEarlierTexts) {
    UseWorkbook("catalogue_password.xls");
    WriteFile(folder.AllFile("Tovin目录.txt"), "earlier\r\n");
    EXPECT_EQ(OnSheetToText(app), StepOutcome::kEndedEarly);
    EXPECT_EQ(ui.messages, Messages{"cannot open workbook " + DisplayPath(app.sheetPath) +
                                     ": the workbook is protected by a password; save it without one"});
    EXPECT_EQ(All("Tovin目录.txt"), "earlier\r\n");
}

// Dates, times, money, booleans and errors give empty fields; formulas
// count by their value; whole numbers beyond 32 bits are written in full.
TEST_F(XlsExportTest, CellsOfEveryKind) {
    UseWorkbook("kinds.xls", "目录.XLS");
    EXPECT_EQ(OnSheetToText(app), StepOutcome::kCompleted);
    EXPECT_EQ(ui.messages, Messages{"OK"});
    EXPECT_EQ(All("Tovin目录.txt"),
              "数\t负数\t小数\t千\t日期\t真\t错误\t公式文本\t金额\t公式数\t时间\t假\t大数\t负大数\t主题\t空文本公式\r\n"
              "12\t-3\t0\t1000\t\t\t\t名师\t\t2\t\t\t12345678901\t-3000000000\t讲解\t\r\n");
    EXPECT_EQ(All("目录内容.txt"), "关键字\t\t\r\n");
}

TEST_F(XlsExportTest, AMissingWorkbookLeavesTheEarlierTexts) {
    WriteFile(folder.AllFile("Tovin目录.txt"), "earlier\r\n");
    WriteFile(folder.AllFile("目录内容.txt"), "earlier too\r\n");
    app.sheetPath = folder.CorePath() + "\\书\\没有.xls";
    EXPECT_EQ(OnSheetToText(app), StepOutcome::kEndedEarly);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0], "OK");
    EXPECT_FALSE(ui.messages[0].empty());
    EXPECT_EQ(All("Tovin目录.txt"), "earlier\r\n");
    EXPECT_EQ(All("目录内容.txt"), "earlier too\r\n");
}

TEST_F(XlsExportTest, AWorkbookWithOneSheet) {
    UseWorkbook("single_sheet.xls");
    WriteFile(folder.AllFile("目录内容.txt"), "earlier\r\n");
    EXPECT_EQ(OnSheetToText(app), StepOutcome::kEndedEarly);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0], "OK");
    EXPECT_EQ(All("Tovin目录.txt"), CATALOGUE_HEADER
              "\t人教版\t\t\t\t\t\t\t\t\t\t\t\t\t讲解\t\r\n");
    EXPECT_EQ(All("目录内容.txt"), "");
}

TEST_F(XlsExportTest, AnUncreatableDescriptionsText) {
    UseWorkbook("catalogue.xls");
    std::filesystem::create_directory(folder.AllFile("目录内容.txt"));
    EXPECT_EQ(OnSheetToText(app), StepOutcome::kCompleted);
    EXPECT_EQ(ui.messages, (Messages{"not create " + DisplayPath(AllFilePath(app.workDir, "目录内容.txt")), "OK"}));
    EXPECT_EQ(All("Tovin目录.txt"), kCatalogueText);
}

TEST_F(XlsExportTest, ASecondRunOnFewerRows) {
    UseWorkbook("catalogue.xls");
    ASSERT_EQ(OnSheetToText(app), StepOutcome::kCompleted);
    UseWorkbook("fewer_rows.xls");
    EXPECT_EQ(OnSheetToText(app), StepOutcome::kCompleted);
    EXPECT_EQ(ui.messages, (Messages{"OK", "OK"}));
    EXPECT_EQ(All("Tovin目录.txt"), "\t\t\t\t\t\t\t\t\t\t\t\t\t\t主题\t\r\n");
    EXPECT_EQ(All("目录内容.txt"), "关键字\t\t\r\n");
}

TEST_F(XlsExportTest, ACellWithALineBreakIsWrittenAsStored) {
    UseWorkbook("line_break.xls");
    EXPECT_EQ(OnSheetToText(app), StepOutcome::kCompleted);
    EXPECT_EQ(ui.messages, Messages{"OK"});
    EXPECT_EQ(All("Tovin目录.txt"), CATALOGUE_HEADER
              "\t人教版\t\t\t\t\t\t\t\t\t\t\t\t\t讲解\t\r\n"
              "\t\t\t\t\t\t\t第一行\n第二行\t\t\t\t\t\t\t讲解\t\r\n");
}

TEST_F(XlsExportTest, VocabularyWorkbook) {
    UseWorkbook("vocabulary.xls", "词汇.xls");
    EXPECT_EQ(ExportVocabularyWorkbook(app, app.sheetPath, "词汇.txt", ""), ExportOutcome::kReturned);
    EXPECT_EQ(ui.messages, Messages{});
    EXPECT_EQ(All("词汇.txt"),
              "\t\t\t\t2\tearly\t\t\t\t\t\r\n"
              "\t\t\t\t三\tbefore\t\t\t\t\t\r\n"
              "*\tapple.mp3\tapple.gif\tapple2.mp3\t0\tapple\t[apl]\t苹果\th\tj\tk\r\n"
              "\t\t\t\t0\tpear\t\t\t\t\t\r\n");
    EXPECT_EQ(All("A.txt"),
              "Unit 1\t3\t0\r\n"
              "Unit 2\t3\t2\r\n"
              "Unit 3\t5\t0\r\n");
}

}  // namespace
}  // namespace quendra
