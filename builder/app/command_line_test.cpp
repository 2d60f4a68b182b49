#include "command_line.h"

#include "host_path.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
    WorkingFolder folder_;

private:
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

// A text on a full disk: the failed write is reported with the file's path
// before the step's end message, and the step counts as ended early.
TEST_F(CommandLineRun, AFailedWriteIsReportedBeforeOKAndGivesOne) {
    const char* source = std::getenv("QUENDRA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::filesystem::copy_file(std::filesystem::path(source) / "builder/catalogue/testdata/catalogue.xls",
                               folder_.path() / "catalogue.xls");
    std::filesystem::create_symlink("/dev/full", folder_.AllFile("Tovin目录.txt"));
    EXPECT_EQ(Run({"--sheet", "catalogue.xls", "sheets"}), kExitEndedEarly);
    std::string catalogueText = DisplayPath(folder_.CorePath() + "\\all\\Tovin目录.txt");
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"not write " + catalogueText, "OK"}));
    EXPECT_EQ(ui.FileFailures(), 1);
}

TEST_F(CommandLineRun, EmptyPathIsAnEmptyField) {
    EXPECT_EQ(Run({"--sheet", "", "--cover", "", "sheets"}), kExitEndedEarly);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"请选择需要处理的文件！"});
}

}  // namespace
}  // namespace quendra
