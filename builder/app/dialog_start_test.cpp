/*
 * Tests how the command line opens the dialog when no step is named. A lambda stands in for the
 * dialog and records the package path and entry offset it is given. Options set these values, the
 * environment variables fill whatever the options leave open, and malformed values are usage
 * errors. The fixture clears both variables before and after each test so that no case leaks into
 * another. The last test runs the real executable with an empty environment and expects a "no
 * display" line followed by the usage text.
 */
#include "command_line.h"

#include "host_path.h"
#include "test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace quendra {
namespace {

using testing::RecordingUserInterface;

struct Opened {
    std::string packagePath;
    std::uint32_t entryOffset;
    bool operator==(const Opened&) const = default;
};

// Runs the command line with a stand-in for the dialog, in an environment
// without the test step's variables.
class DialogStart : public ::testing::Test {
protected:
    DialogStart() { ClearEnvironment(); }
    ~DialogStart() override { ClearEnvironment(); }

    int Run(const std::vector<std::string>& args) {
        // Clearing here makes `opened` hold only this run's calls, so the tests can compare it
        // with exactly one entry or with none.
        opened.clear();
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        int status = RunCommandLine(args, ui_, [this](const std::string& packagePath, std::uint32_t entryOffset) {
            opened.push_back({packagePath, entryOffset});
            return kExitCompleted;
        });
        ::testing::internal::GetCapturedStdout();
        // Standard output is captured and discarded; standard error is kept for the message
        // checks.
        errors = ::testing::internal::GetCapturedStderr();
        return status;
    }

    std::vector<Opened> opened;
    std::string errors;

private:
    static void ClearEnvironment() {
        unsetenv("QUENDRA_TEST_PACKAGE");
        unsetenv("QUENDRA_TEST_ENTRY_OFFSET");
    }
    RecordingUserInterface ui_;
};

// A relative host path is made absolute against the current directory before CorePath converts it;
// "rel.bin" is expected in this form.
std::string CoreFullPath(const std::string& hostPath) {
    return CorePath(std::filesystem::absolute(hostPath).string());
}

TEST_F(DialogStart, WithoutAStepTheDialogOpensWithTheTestStepsOptions) {
    struct Case {
        std::vector<std::string> args;
        Opened opened;
    };
    // With no options the dialog gets an empty path and offset 0; "--package rel.bin
    // --entry-offset 12" gives the absolute core path of rel.bin and offset 12.
    const Case cases[] = {
        {{}, {"", 0}},
        {{"--entry-offset", "4096"}, {"", 4096}},
        {{"--package", "/srv/book.bin"}, {CorePath("/srv/book.bin"), 0}},
        {{"--package", "rel.bin", "--entry-offset", "12"}, {CoreFullPath("rel.bin"), 12}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.args), kExitCompleted) << ::testing::PrintToString(c.args);
        EXPECT_EQ(opened, std::vector<Opened>{c.opened}) << ::testing::PrintToString(c.args);
    }
}

TEST_F(DialogStart, OtherArgumentsWithoutAStepAreUsageErrors) {
    const std::vector<std::string> cases[] = {
        {"--sheet", "x.xls"},     {"--package", "p.bin", "--cover", "c.png"},
        {"--entry-offset", "x"},  {"--entry-offset", "-1"},
        {"--package"},            {"--bogus"},
    };
    for (const auto& args : cases) {
        EXPECT_EQ(Run(args), kExitUsage) << ::testing::PrintToString(args);
        EXPECT_TRUE(opened.empty()) << ::testing::PrintToString(args);
    }
    // --help still exits completed, but the dialog is never opened.
    EXPECT_EQ(Run({"--help"}), kExitCompleted);
    EXPECT_TRUE(opened.empty());
}

TEST_F(DialogStart, EnvironmentGivesWhatTheOptionsLeaveOpen) {
    setenv("QUENDRA_TEST_PACKAGE", "/srv/p.bin", 1);
    setenv("QUENDRA_TEST_ENTRY_OFFSET", "77", 1);
    EXPECT_EQ(Run({}), kExitCompleted);
    EXPECT_EQ(opened, (std::vector<Opened>{{CorePath("/srv/p.bin"), 77}}));
    // Each option replaces only its own value: with 77 in the environment, "--entry-offset 5"
    // keeps the package /srv/p.bin and gives offset 5.
    Run({"--entry-offset", "5"});
    EXPECT_EQ(opened, (std::vector<Opened>{{CorePath("/srv/p.bin"), 5}}));
    Run({"--package", "/q.bin"});
    EXPECT_EQ(opened, (std::vector<Opened>{{CorePath("/q.bin"), 77}}));

    setenv("QUENDRA_TEST_ENTRY_OFFSET", "7x", 1);
    // A malformed variable that no option overrides stops the run, and the error names the
    // variable and its value.
    EXPECT_EQ(Run({}), kExitUsage);
    EXPECT_TRUE(opened.empty());
    EXPECT_THAT(errors, ::testing::HasSubstr("QUENDRA_TEST_ENTRY_OFFSET: 7x"));
    // The option wins over a wrong variable.
    EXPECT_EQ(Run({"--entry-offset", "8"}), kExitCompleted);
    EXPECT_EQ(opened, (std::vector<Opened>{{CorePath("/srv/p.bin"), 8}}));
}

// The program itself, started with an empty environment.
void StartWithoutDisplay() {
    char name[] = "quendra";
    char* argv[] = {name, nullptr};
    char* envp[] = {nullptr};
    // execve returns only when it fails; exit code 99 then differs from kExitUsage, so the test
    // fails.
    execve(QUENDRA_EXECUTABLE, argv, envp);
    std::_Exit(99);
}

TEST(DialogStartWithoutDisplay, SaysSoInOneLineAndPrintsTheUsage) {
    // EXPECT_EXIT runs the function in a child process and matches the pattern against that
    // child's standard error.
    EXPECT_EXIT(StartWithoutDisplay(), ::testing::ExitedWithCode(kExitUsage),
                ::testing::AllOf(::testing::StartsWith("quendra: no display"),
                                 ::testing::HasSubstr("\nusage: quendra")));
}

}  // namespace
}  // namespace quendra
