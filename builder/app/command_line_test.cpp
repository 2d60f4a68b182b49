#include "command_line.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quendra {
namespace {

using testing::HostName;
using testing::ReadFile;
using testing::RecordingUserInterface;
using testing::WorkingFolder;
using testing::WriteFile;

struct Case {
    std::vector<std::string> args;
    int status;
};

TEST(CommandLine, UsageErrorsExitWithTwo) {
    const Case cases[] = {
        {{"--bogus", "docs"}, kExitUsage},
        {{"no-such-step"}, kExitUsage},
        {{"--aid"}, kExitUsage},
        {{"--aid", "nonsense", "docs"}, kExitUsage},
        {{"--stage", "大学", "docs"}, kExitUsage},
        {{"--sheet", "x.xls"}, kExitUsage},  // options but no step
        {{}, kExitUsage},
        {{"--help"}, kExitCompleted},
    };
    for (const Case& c : cases) {
        RecordingUserInterface ui;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        int status = RunCommandLine(c.args, ui);
        std::string out = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << ::testing::PrintToString(c.args);
        EXPECT_NE(out.find(c.status == kExitUsage ? "quendra --help" : "usage: quendra"), std::string::npos);
    }
}

TEST(CommandLine, UsageListsEveryStepByCaptionAndName) {
    std::string usage = UsageText();
    EXPECT_NE(usage.find("docs"), std::string::npos);
    EXPECT_NE(usage.find(reinterpret_cast<const char*>(u8"Word转文本")), std::string::npos);
}

// Runs the command line with a scratch folder as the current folder, the
// working folder of the steps.
class CommandLineRun : public ::testing::Test {
protected:
    CommandLineRun() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder_.path());
    }
    ~CommandLineRun() override { std::filesystem::current_path(previous_); }

    void WriteCatalogue(std::string_view text) {
        WriteFile(folder_.AllFile("Tovin目录.txt"), text);
    }
    void WriteAll(std::string_view name, std::string_view text) { WriteFile(folder_.AllFile(name), text); }
    const std::filesystem::path& Folder() const { return folder_.path(); }
    int Run(std::vector<std::string> args) {
        ::testing::internal::CaptureStderr();
        int status = RunCommandLine(args, ui);
        ::testing::internal::GetCapturedStderr();
        return status;
    }

    RecordingUserInterface ui;

private:
    WorkingFolder folder_;
    std::filesystem::path previous_;
};

TEST_F(CommandLineRun, StepRunsByCaptionOrNameInTheCurrentFolder) {
    WriteCatalogue("header\r\n");
    EXPECT_EQ(Run({"docs"}), kExitCompleted);
    EXPECT_EQ(Run({reinterpret_cast<const char*>(u8"Word转文本")}), kExitCompleted);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(CommandLineRun, StepThatEndsEarlyGivesOne) {
    EXPECT_EQ(Run({"docs", "docs"}), kExitEndedEarly);
    EXPECT_EQ(ui.messages.size(), 2u) << "the second step does not run";
}

TEST_F(CommandLineRun, AllRunsTheEditorsStepsInOrderAndStopsAtTheFirstThatEndsEarly) {
    WriteCatalogue("header\r\n");
    EXPECT_EQ(Run({"all"}), kExitEndedEarly);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"请选择需要处理的文件！"});
}

// The table tool beside the program (in the build tree) through the
// shipped "hfm.bat", which the command line waits for.
TEST_F(CommandLineRun, CompressionStepsRunByNameAndWaitForTheBatchFile) {
    WriteAll("ZhuKu.txt", "1\t你好 abc\r\n3\t1\t0\r\n");
    WriteAll("Ti.txt", "6\t\t5\t题\t答\t\t\r\n45\t\t\t\t\t\t\r\n");
    std::filesystem::copy_file(HFM_BAT_PATH, Folder() / "hfm.bat");

    EXPECT_EQ(Run({"libraries", "split", "tables", "restore", "compress-questions", "compress-main"}), kExitCompleted);

    EXPECT_EQ(ui.messages, (std::vector<std::string>{"OK", "Get Hfm Code Tab OK", "OK", "OK", "OK"}));
    // The question list, last in "main.zip": questions 1 and 0 at their offsets in "Ti.zip".
    std::string questionIndex = ReadFile(Folder() / "all" / "Ti.ind");
    std::string main = ReadFile(Folder() / "all" / "main.zip");
    ASSERT_EQ(questionIndex.size(), 6u);
    EXPECT_EQ(ReadFile(Folder() / "all" / "main.ind").size(), 6u);
    EXPECT_EQ(main.substr(main.size() - 10), std::string("\x02\x00", 2) + questionIndex.substr(3, 3) + std::string(5, '\0'));
}

TEST_F(CommandLineRun, EmptyPathIsAnEmptyField) {
    EXPECT_EQ(Run({"--sheet", "", "--cover", "", "sheets"}), kExitEndedEarly);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"请选择需要处理的文件！"});
}

}  // namespace
}  // namespace quendra
