#include "signal_removal.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

namespace quendra {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::WriteFile;

// Runs `body` in a child process and returns how it ended.
template <typename Body>
int InChild(Body body) {
    pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// Every signal that ends a run by default: the terminal's keys, a kill, the
// terminal closing, a reader of its output gone.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

TEST(RemovedOnSignal, TheSignalRemovesTheFileAndStillEndsTheProcess) {
    for (int signal : kEndingSignals) {
        SCOPED_TRACE(signal);
        TempFolder temp;
        fs::path file = temp.path() / "package.tmp";
        WriteFile(file, "half a package");
        int status = InChild([&] {
            rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            RemovedOnSignal removed(file.string());
            raise(signal);
        });
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_FALSE(fs::exists(file));
    }
}

// A signal that comes while a file is being created is taken once the file
// is in the care of RemovedOnSignal.
TEST(RemovedOnSignal, ASignalHeldBackDuringTheCreationRemovesTheFileAfterIt) {
    TempFolder temp;
    fs::path file = temp.path() / "package.tmp";
    int status = InChild([&] {
        std::optional<RemovedOnSignal> removed;  // outlives the holding back
        HeldBackSignals heldBack;
        raise(SIGTERM);
        WriteFile(file, "half a package");
        removed.emplace(file.string());
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_FALSE(fs::exists(file));
}

TEST(RemovedOnSignal, OnceItEndsTheFileStaysAndTheSignalActsAsBefore) {
    TempFolder temp;
    fs::path file = temp.path() / "package";
    WriteFile(file, "the whole package");
    int status = InChild([&] {
        { RemovedOnSignal removed(file.string()); }
        raise(SIGTERM);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_TRUE(fs::exists(file));
}

// The batch file and what it started, in a group of their own, end with a
// run that a signal ends; the file goes too when both are armed.
TEST(GroupEndedOnSignal, TheSignalEndsTheGroupAndStillEndsTheProcess) {
    for (int signal : kEndingSignals) {
        SCOPED_TRACE(signal);
        TempFolder temp;
        fs::path file = temp.path() / "package.tmp";
        WriteFile(file, "half a package");
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        pid_t group = 0;
        int status = InChild([&] {
            rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            pid_t batch = fork();
            if (batch == 0) {
                setpgid(0, 0);
                execl("/bin/sh", "sh", "-c", "sleep 30 & sleep 30", static_cast<char*>(nullptr));
                _exit(127);
            }
            setpgid(batch, batch);
            EXPECT_EQ(write(started[1], &batch, sizeof batch), static_cast<ssize_t>(sizeof batch));
            GroupEndedOnSignal ended(batch);
            RemovedOnSignal removed(file.string());
            raise(signal);
        });
        ASSERT_EQ(read(started[0], &group, sizeof group), static_cast<ssize_t>(sizeof group));
        close(started[0]);
        close(started[1]);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_TRUE(testing::Eventually([&] { return !testing::ProcessGroupLives(group); }));
    }
}

TEST(IgnoreFileSizeSignal, AWritePastTheLimitFailsInsteadOfEndingTheProcess) {
    TempFolder temp;
    fs::path file = temp.path() / "big";
    int status = InChild([&] {
        IgnoreFileSizeSignal();
        rlimit limit{1000, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        int descriptor = open(file.c_str(), O_WRONLY | O_CREAT, 0644);
        std::string block(2000, 'x');
        bool failed = write(descriptor, block.data(), block.size()) == 1000 &&
                      write(descriptor, block.data(), block.size()) < 0 && errno == EFBIG;
        _exit(failed ? 0 : 1);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(RemovedOnSignal, AnIgnoredSignalStaysIgnored) {
    TempFolder temp;
    fs::path file = temp.path() / "package.tmp";
    WriteFile(file, "half a package");
    int status = InChild([&] {
        signal(SIGINT, SIG_IGN);
        RemovedOnSignal removed(file.string());
        raise(SIGINT);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::exists(file));
}

}  // namespace
}  // namespace quendra
