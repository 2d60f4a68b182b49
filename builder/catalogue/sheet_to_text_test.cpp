#include "sheet_to_text.h"

#include "fake_workbook.h"
#include "file_routines.h"
#include "host_path.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quendra {
namespace {

using testing::FakeOpener;
using testing::FakeWorksheet;
using testing::HostName;
using testing::ReadFile;
using testing::RecordingUserInterface;
using testing::WorkingFolder;

using Messages = std::vector<std::string>;

class SheetToTextTest : public ::testing::Test {
protected:
    SheetToTextTest() {
        catalogue_.Text(1, 'A', "序号").Text(1, 'O', "主题").Text(2, 'B', "人教版").Text(2, 'O', "讲解");
        descriptions_.Text(1, 'A', "关键字").Text(2, 'A', "文档").Text(2, 'C', "简介");
    }

    StepOutcome Run(std::string sheetPath, std::vector<FakeWorksheet> sheets) {
        app_.sheetPath = std::move(sheetPath);
        StepOutcome outcome = OnSheetToText(app_, FakeOpener(std::move(sheets)));
        EXPECT_EQ(ui_.waitCursorsBegun, 1);
        EXPECT_EQ(ui_.waitDepth, 0);
        return outcome;
    }
    std::string Text(std::string_view gbkName) const {
        return ReadFile(folder_.AllFile(gbkName));
    }

    WorkingFolder folder_;
    RecordingUserInterface ui_;
    AppState app_{ui_, folder_.CorePath()};
    FakeWorksheet catalogue_;
    FakeWorksheet descriptions_;
};

TEST_F(SheetToTextTest, ExportsTheCatalogueWorkbookAndSaysOK) {
    EXPECT_EQ(Run("D:\\书\\目录.XLS", {catalogue_, descriptions_}), StepOutcome::kCompleted);
    EXPECT_EQ(ui_.messages, Messages{"OK"});
    EXPECT_EQ(Text("Tovin目录.txt"),
              "序号\t\t\t\t\t\t\t\t\t\t\t\t\t\t主题\t\r\n"
              "\t人教版\t\t\t\t\t\t\t\t\t\t\t\t\t讲解\t\r\n");
    EXPECT_EQ(Text("目录内容.txt"), "关键字\t\t\r\n文档\t\t简介\r\n");
}

TEST_F(SheetToTextTest, RefusesAPathThatNamesNoXlsFile) {
    const struct {
        const char* path;
        const char* message;
    } cases[] = {
        {"", "请选择需要处理的文件！"},
        {"D:\\书\\目录.xlsx", "输入的文件不是xls的扩展名的Excel文件！"},
        {"D:\\书\\目录", "输入的文件不是xls的扩展名的Excel文件！"},
        {"D:\\书.xls\\目录", "输入的文件不是xls的扩展名的Excel文件！"},
        {"D:\\书\\目录.xl", "输入的文件不是xls的扩展名的Excel文件！"},
    };
    for (const auto& c : cases) {
        ui_ = {};
        EXPECT_EQ(Run(c.path, {catalogue_, descriptions_}), StepOutcome::kEndedEarly) << c.path;
        EXPECT_EQ(ui_.messages, Messages{c.message}) << c.path;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path() / "all"));
}

TEST_F(SheetToTextTest, RefusesAPathLongerThanTheField) {
    std::string path = "D:\\" + std::string(992, 'x') + ".xls";
    ASSERT_EQ(path.size(), 999u);
    EXPECT_EQ(Run(path, {}), StepOutcome::kEndedEarly);
    EXPECT_EQ(ui_.messages, Messages{"not a workbook"});  // accepted, then opened

    ui_ = {};
    path.insert(3, "y");
    EXPECT_EQ(Run(path, {}), StepOutcome::kEndedEarly);
    EXPECT_EQ(ui_.messages, Messages{" the path is too long! " + DisplayPath(path)});
}

TEST_F(SheetToTextTest, AnUnreadableWorkbookEndsTheStepWithoutOK) {
    EXPECT_EQ(Run("D:\\书\\目录.xls", {catalogue_}), StepOutcome::kEndedEarly);
    EXPECT_EQ(ui_.messages, Messages{"no sheet 2"});
}

TEST_F(SheetToTextTest, AnUncreatableTextIsFollowedByOK) {
    std::filesystem::create_directory(folder_.AllFile("目录内容.txt"));
    EXPECT_EQ(Run("D:\\书\\目录.xls", {catalogue_, descriptions_}), StepOutcome::kCompleted);
    EXPECT_EQ(ui_.messages, (Messages{"not create " + DisplayPath(AllFilePath(app_.workDir, "目录内容.txt")), "OK"}));
}

}  // namespace
}  // namespace quendra
