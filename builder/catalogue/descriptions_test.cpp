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

// "第五课牡丹" (BFCE C4B5 B5A4) holds the bytes of "文档" (CEC4 B5B5) across
// three characters, "丗lash" (81 46 6C 61 73 68) those of "Flash".
TEST_F(LookupDescriptionTest, KeysHoldTheGivenKeyOnlyWhereACharacterBegins) {
    std::string contents =
        "目录\t内容\t简介\r\n"
        "第五课牡丹\t课文\t花\r\n"
        "\x81\x46lash\t课件\t动\r\n"
        "教师文档\t教案\t备课\r\n"
        "Flash\t动画\t演示\r\n";
    EXPECT_EQ(Lookup(contents, "文档"), "教案~~~备课");
    EXPECT_EQ(Lookup(contents, "Flash"), "动画~~~演示");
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
