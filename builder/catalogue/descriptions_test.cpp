#include "descriptions.h"

#include "test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace quendra {
namespace {

using testing::HostName;
using testing::RecordingUserInterface;
using testing::WorkingFolder;

class LookupDescriptionTest : public ::testing::Test {
protected:
    std::string Lookup(std::string_view contents, std::string_view key) {
        testing::WriteFile(folder.AllFile("目录内容.txt"), contents);
        return LookupDescription(ui, folder.CorePath(), key);
    }

    WorkingFolder folder;
    RecordingUserInterface ui;
};

TEST_F(LookupDescriptionTest, TakesTheFirstKeyThatContainsTheGivenKey) {
    std::string contents =
        "目录\t内容\t简介\r\n"
        "视频ID\t视频\t看一看\r\n"
        "Flash实验室\t实验\t做一做\t再做\r\n"
        "Flash\t动画\t演示\r\n";
    EXPECT_EQ(Lookup(contents, "Flash"), "实验~~~做一做\t再做");
    EXPECT_EQ(Lookup(contents, "视频ID"), "视频~~~看一看");
    EXPECT_EQ(Lookup(contents, "文档"), "");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LookupDescriptionTest, ReadsOnlyCompleteLinesAfterTheHeader) {
    EXPECT_EQ(Lookup("Flash\t头\t头\r\nFlash\t末\t行", "Flash"), "");
    EXPECT_EQ(Lookup("Flash\t动画\t演示", "Flash"), "");
    EXPECT_EQ(Lookup("", "Flash"), "");
}

TEST_F(LookupDescriptionTest, EveryCallReadsTheFileAnew) {
    EXPECT_EQ(Lookup("h\r\nFlash\t旧\t一\r\n", "Flash"), "旧~~~一");
    EXPECT_EQ(Lookup("h\r\nFlash\t新\t二\r\n", "Flash"), "新~~~二");
}

TEST_F(LookupDescriptionTest, ShortLines) {
    EXPECT_EQ(Lookup("h\r\nFlash\r\nFlash\t动画\r\n", "Flash"), "动画~~~");
}

TEST_F(LookupDescriptionTest, UnreadableFileGivesEmptyAfterBothMessages) {
    EXPECT_EQ(LookupDescription(ui, folder.CorePath(), "Flash"), "");
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[0].starts_with("not open "));
    EXPECT_EQ(ui.messages[1], "打开文件失败!");
}

}  // namespace
}  // namespace quendra
