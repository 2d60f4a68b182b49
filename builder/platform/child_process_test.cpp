#include "child_process.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace quendra {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// A script that writes its arguments, one per line, to args.txt in its
// current folder.
std::string MakeRecorder(const TempFolder& temp) {
    std::filesystem::path script = temp.path() / "recorder";
    WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> args.txt\nexit 3\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script.string();
}

TEST(ChildProcess, PassesArgumentsUntouchedByAnyShell) {
    TempFolder temp;
    std::vector<std::string> args{"with space", "\"quoted\"", "$(touch pwned); `x` *"};
    EXPECT_EQ(RunAndWait({MakeRecorder(temp), args, temp.path().string()}), 3);
    EXPECT_EQ(ReadFile(temp.path() / "args.txt"), "with space\n\"quoted\"\n$(touch pwned); `x` *\n");
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "pwned"));
}

TEST(ChildProcess, TellsHowTheCommandEnded) {
    TempFolder temp;
    struct Case {
        const char* script;
        ChildEnd::How how;
        int value;
    };
    const Case cases[] = {
        {"exit 0", ChildEnd::How::kExited, 0},
        {"exit 7", ChildEnd::How::kExited, 7},
        {"kill -9 $$", ChildEnd::How::kSignalled, 9},
        {"kill -TERM $$", ChildEnd::How::kSignalled, 15},
    };
    for (const Case& c : cases) {
        ChildEnd end = RunToEnd({"/bin/sh", {"-c", c.script}, temp.path().string()});
        EXPECT_EQ(end.how, c.how) << c.script;
        EXPECT_EQ(end.value, c.value) << c.script;
    }
    EXPECT_EQ(RunToEnd({(temp.path() / "none").string(), {}, {}}).how, ChildEnd::How::kNotStarted);
}

TEST(ChildProcess, MissingProgramCannotStart) {
    TempFolder temp;
    EXPECT_EQ(RunAndWait({(temp.path() / "none").string(), {}, {}}), -1);
}

// A command never runs in another folder than its own.
TEST(ChildProcess, MissingWorkingFolderCannotStart) {
    TempFolder temp;
    ChildCommand command{"/bin/sh", {"-c", "touch ran"}, (temp.path() / "none").string()};
    EXPECT_EQ(RunToEnd(command).how, ChildEnd::How::kNotStarted);
    EXPECT_FALSE(std::filesystem::exists("ran"));
}

TEST(ChildProcess, SetsTheGivenVariablesOnTopOfOurs) {
    TempFolder temp;
    setenv("QUENDRA_CHILD_KEPT", "kept", 1);
    setenv("QUENDRA_CHILD_SET", "ours", 1);
    ChildCommand command{"/bin/sh", {"-c", "printf '%s %s' \"$QUENDRA_CHILD_KEPT\" \"$QUENDRA_CHILD_SET\" > env.txt"},
                         temp.path().string(), {"QUENDRA_CHILD_SET=a b=c"}};
    EXPECT_EQ(RunAndWait(command), 0);
    EXPECT_EQ(ReadFile(temp.path() / "env.txt"), "kept a b=c");
    unsetenv("QUENDRA_CHILD_KEPT");
    unsetenv("QUENDRA_CHILD_SET");
}

TEST(ChildProcess, KnowsItsOwnProgram) {
    EXPECT_EQ(std::filesystem::path(RunningProgramPath()).filename(), "platform_test");
}

}  // namespace
}  // namespace quendra
