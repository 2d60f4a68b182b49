#include "command_line.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quendra {
namespace {

using testing::HostName;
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

TEST_F(CommandLineRun, VocabularyStepRunsByCaptionOrName) {
    WriteCatalogue("header\r\n");
    EXPECT_EQ(Run({"vocabulary", reinterpret_cast<const char*>(u8"词汇文件处理")}), kExitCompleted);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"OK", "OK"}));
}

TEST_F(CommandLineRun, EmptyPathIsAnEmptyField) {
    EXPECT_EQ(Run({"--sheet", "", "--cover", "", "sheets"}), kExitEndedEarly);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"请选择需要处理的文件！"});
}

}  // namespace
}  // namespace quendra
