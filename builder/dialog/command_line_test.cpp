#include "command_line.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace quendra {
namespace {

using testing::RecordingUserInterface;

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

}  // namespace
}  // namespace quendra
