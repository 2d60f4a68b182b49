#include "child_process.h"

#include "file_lock.h"
#include "signal_removal.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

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

// A batch file as "hfm.bat" runs: in a group of its own, noting its
// process (the group) in group.txt, with a child that waits for the file
// "go" (30 seconds at most) and runs `then` after it; the batch file ends
// with `last`.
ChildCommand BatchFile(const TempFolder& temp, const std::string& then, const std::string& last = "wait") {
    ChildCommand command{"/bin/sh",
                         {"-c", "echo $$ > group.tmp && mv group.tmp group.txt\n"
                                "(i=0; while [ ! -e go ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done; " +
                                    then + ") &\n" + last + "\n"},
                         temp.path().string()};
    command.endsWithItsGroup = true;
    return command;
}

pid_t GroupOf(const TempFolder& temp) {
    EXPECT_TRUE(testing::Eventually([&] { return std::filesystem::exists(temp.path() / "group.txt"); }));
    pid_t group = 0;
    std::ifstream(temp.path() / "group.txt") >> group;
    return group;
}

// What the batch file started and left running ends with it.
TEST(ChildProcess, ACommandThatEndsWithItsGroupLeavesNothingRunning) {
    TempFolder temp;
    ChildEnd end = RunToEnd(BatchFile(temp, "touch late", "exit 4"));
    EXPECT_EQ(end.how, ChildEnd::How::kExited);
    EXPECT_EQ(end.value, 4);
    pid_t group = GroupOf(temp);
    EXPECT_TRUE(testing::Eventually([&] { return !testing::ProcessGroupLives(group); }));
    kill(-group, SIGKILL);  // should the test fail, nothing of it stays
    WriteFile(temp.path() / "go", "");
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "late"));
}

// A run ended by a signal while it waits for the batch file ends the
// batch file's group as well, and then ends as the signal would end it.
TEST(ChildProcess, ASignalThatEndsTheRunEndsTheGroup) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal);
        TempFolder temp;
        pid_t run = fork();
        if (run == 0) {
            rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            RunToEnd(BatchFile(temp, "touch late"));
            _exit(0);
        }
        pid_t group = GroupOf(temp);
        ASSERT_EQ(kill(run, signal), 0);
        int status = 0;
        ASSERT_EQ(waitpid(run, &status, 0), run);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_TRUE(testing::Eventually([&] { return !testing::ProcessGroupLives(group); }));
        kill(-group, SIGKILL);  // should the test fail, nothing of it stays
        WriteFile(temp.path() / "go", "");
        EXPECT_FALSE(std::filesystem::exists(temp.path() / "late"));
    }
}

// A run killed outright cannot end the batch file's group: the batch file
// keeps the run's lock until it and its children have ended.
TEST(ChildProcess, TheKeptDescriptorHoldsTheLockUntilTheGroupHasEnded) {
    TempFolder temp;
    std::string folder = temp.path().string();
    pid_t run = fork();
    if (run == 0) {
        FileLock lock;
        if (lock.Take(folder) != FileLock::Outcome::kTaken) _exit(1);
        ChildCommand command = BatchFile(temp, "touch done");
        command.keptDescriptor = lock.Descriptor();
        RunToEnd(command);
        _exit(0);
    }
    GroupOf(temp);
    ASSERT_EQ(kill(run, SIGKILL), 0);
    ASSERT_EQ(waitpid(run, nullptr, 0), run);
    FileLock next;
    EXPECT_EQ(next.Take(folder), FileLock::Outcome::kHeldElsewhere);
    WriteFile(temp.path() / "go", "");
    EXPECT_TRUE(testing::Eventually([&] { return next.Take(folder) == FileLock::Outcome::kTaken; }));
    EXPECT_TRUE(std::filesystem::exists(temp.path() / "done")) << "the lock was kept to the batch file's end";
}

// Under a file-size limit the builder's own writes fail, but a child is
// ended by the limit as it would be without the builder.
TEST(ChildProcess, AChildGetsTheFileSizeSignalBack) {
    TempFolder temp;
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    ChildEnd end = RunToEnd({"/bin/sh", {"-c", "ulimit -f 1; head -c 4096 /dev/zero > big"}, temp.path().string()});
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_EQ(end.how, ChildEnd::How::kExited);
    EXPECT_EQ(end.value, 128 + SIGXFSZ);
}

TEST(ChildProcess, KnowsItsOwnProgram) {
    EXPECT_EQ(std::filesystem::path(RunningProgramPath()).filename(), "platform_test");
}

}  // namespace
}  // namespace quendra
