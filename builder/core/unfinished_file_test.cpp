#include "unfinished_file.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace quendra {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::RecordingUserInterface;
using testing::TempFolder;
using testing::WriteFile;

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

class UnfinishedFileTest : public ::testing::Test {
protected:
    UnfinishedFileTest() { fs::create_directory(Book()); }
    fs::path Book() const { return temp_.path() / "book"; }
    std::string Place(const std::string& name) const { return temp_.CorePath() + "\\book\\" + name; }

    // Writes the text under a fresh name and completes it, or leaves it unfinished.
    bool Write(const std::string& name, std::string_view text, bool complete = true) {
        UnfinishedFile file(ui_, Place(name));
        if (!file.Created()) return false;
        file.Output().Write(text);
        EXPECT_EQ(Names(Book()).size(), 1u + fs::exists(fs::symlink_status(Book() / name)));
        return complete && file.Complete();
    }

    TempFolder temp_;
    RecordingUserInterface ui_;
};

TEST_F(UnfinishedFileTest, TakesItsNameWhenWholeAndLeavesNothingBeside) {
    WriteFile(Book() / "book.qvsx", "the last build");
    EXPECT_TRUE(Write("book.qvsx", "the new build"));
    EXPECT_EQ(ReadFile(Book() / "book.qvsx"), "the new build");
    EXPECT_EQ(Names(Book()), std::vector<std::string>{"book.qvsx"});
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(UnfinishedFileTest, AnUnfinishedFileLeavesTheLastOneAsItWas) {
    WriteFile(Book() / "book.qvsx", "the last build");
    EXPECT_FALSE(Write("book.qvsx", "half", false));
    EXPECT_EQ(ReadFile(Book() / "book.qvsx"), "the last build");
    EXPECT_EQ(Names(Book()), std::vector<std::string>{"book.qvsx"});
}

// A name that fits fits with its fresh name too.
TEST_F(UnfinishedFileTest, ANameOf255BytesIsWritten) {
    const std::string name = std::string(250, 'a') + ".qvsx";
    EXPECT_TRUE(Write(name, "whole"));
    EXPECT_EQ(ReadFile(Book() / name), "whole");
    EXPECT_TRUE(ui_.messages.empty());
}

// A link at the file's place is replaced, never written through.
TEST_F(UnfinishedFileTest, ALinkAtThePlaceIsReplacedNotWrittenThrough) {
    WriteFile(temp_.path() / "user.txt", "the user's own file");
    fs::create_symlink(temp_.path() / "user.txt", Book() / "book.qvsx");
    EXPECT_TRUE(Write("book.qvsx", "the package"));
    EXPECT_EQ(ReadFile(temp_.path() / "user.txt"), "the user's own file");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Book() / "book.qvsx")));
    EXPECT_EQ(ReadFile(Book() / "book.qvsx"), "the package");
}

TEST_F(UnfinishedFileTest, AFolderThatCannotHoldItIsReported) {
    UnfinishedFile file(ui_, temp_.CorePath() + "\\none\\book.qvsx");
    EXPECT_FALSE(file.Created());
    EXPECT_EQ(ui_.Failures(), 1);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_TRUE(ui_.messages[0].starts_with("not create ")) << ui_.messages[0];
}

// Starts a run that is in the middle of writing the file at `place` and
// stays there; returns its process once the unfinished file is there.
pid_t StartWriting(const std::string& place) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        RecordingUserInterface ui;
        UnfinishedFile file(ui, place);
        file.Output().Write("half a package");
        char byte = 1;
        if (write(ready[1], &byte, 1) == 1) pause();
        _exit(1);
    }
    close(ready[1]);
    char byte = 0;
    if (read(ready[0], &byte, 1) != 1) pid = -1;
    close(ready[0]);
    return pid;
}

void End(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// A run killed outright removes nothing: the next writer in the folder does,
// before it writes, but leaves the file that a living run is writing.
TEST_F(UnfinishedFileTest, WhatARunKilledOutrightLeftGoesAndAFileBeingWrittenStays) {
    pid_t killed = StartWriting(Place("book.qvsx"));
    ASSERT_GT(killed, 0);
    End(killed);
    std::vector<std::string> left = Names(Book());
    ASSERT_EQ(left.size(), 1u);
    pid_t writing = StartWriting(Place("book.qvsx"));
    ASSERT_GT(writing, 0);
    std::vector<std::string> beingWritten = Names(Book());
    ASSERT_EQ(beingWritten.size(), 1u);
    EXPECT_NE(beingWritten, left);
    {
        UnfinishedFile file(ui_, Place("other.qvsx"));
        ASSERT_TRUE(file.Created());
        file.Output().Write("another book");
        EXPECT_TRUE(file.Complete());
    }
    EXPECT_EQ(Names(Book()), (std::vector<std::string>{"other.qvsx", beingWritten[0]}));
    End(writing);
    RemoveAbandonedFiles(temp_.CorePath() + "\\book");
    EXPECT_EQ(Names(Book()), std::vector<std::string>{"other.qvsx"});
    EXPECT_TRUE(ui_.messages.empty());
}

}  // namespace
}  // namespace quendra
