#include "working_folder_lock.h"

#include "flock_stand_in.h"
#include "host_path.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quendra {
namespace {

using testing::TempFolder;
using testing::WorkingFolder;

TEST(WorkingFolderLock, OneRunPerFolder) {
    WorkingFolder folder;
    WorkingFolder other;
    WorkingFolderLock first(folder.CorePath());
    WorkingFolderLock second(folder.CorePath());
    WorkingFolderLock elsewhere(other.CorePath());
    EXPECT_EQ(first.Take(), FileLock::Outcome::kTaken);
    EXPECT_EQ(first.Take(), FileLock::Outcome::kTaken);
    EXPECT_EQ(elsewhere.Take(), FileLock::Outcome::kTaken);
    EXPECT_EQ(second.Take(), FileLock::Outcome::kHeldElsewhere);
    EXPECT_EQ(second.Problem(FileLock::Outcome::kHeldElsewhere),
              "another run of quendra is using the working folder " + DisplayPath(folder.CorePath()) +
                  "; try again when it has ended");
}

TEST(WorkingFolderLock, WithoutAllItIsTakenAllTheSame) {
    TempFolder folder;
    WorkingFolderLock lock(folder.CorePath());
    EXPECT_EQ(lock.Take(), FileLock::Outcome::kTaken);
    EXPECT_EQ(WorkingFolderLock(folder.CorePath()).Take(), FileLock::Outcome::kHeldElsewhere);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "the lock makes no file";
}

// What runs killed outright left in "all" goes once the lock is taken;
// nothing else does.
TEST(WorkingFolderLock, TakenItRemovesWhatKilledRunsLeftInAll) {
    WorkingFolder folder;
    const char* kept[] = {"quendra-abc.tmp", "quendra-ABC123.tmp", "lib.bin", "quendra-abc123.txt"};
    for (const char* name : kept) testing::WriteFile(folder.AllFile(name), "kept");
    testing::WriteFile(folder.AllFile("quendra-abc123.tmp"), "half a library");
    WorkingFolderLock lock(folder.CorePath());
    EXPECT_EQ(lock.Take(), FileLock::Outcome::kTaken);
    EXPECT_FALSE(std::filesystem::exists(folder.AllFile("quendra-abc123.tmp")));
    for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(folder.AllFile(name))) << name;
}

TEST(WorkingFolderLock, AMissingWorkingFolderCannotBeLocked) {
    TempFolder folder;
    std::string missing = folder.CorePath() + "\\gone";
    WorkingFolderLock lock(missing);
    FileLock::Outcome outcome = lock.Take();
    EXPECT_EQ(outcome, FileLock::Outcome::kFailed);
    EXPECT_EQ(lock.Descriptor(), -1);
    EXPECT_EQ(lock.Problem(outcome), "the working folder " + DisplayPath(missing) +
                                         " is not locked (No such file or directory; quendra.lock: No such file or "
                                         "directory): a second run in it meanwhile would not be kept out");
}

// On NFS an exclusive lock needs a descriptor open for writing: the lock
// file in the folder takes the folder's place, and keeps a second run out.
TEST(WorkingFolderLock, WhereTheFolderCannotBeLockedTheLockFileIs) {
    WorkingFolder folder;
    testing::StandInFlock nfs(testing::FlockFailure::kAsOnNfs);
    WorkingFolderLock first(folder.CorePath());
    EXPECT_EQ(first.Take(), FileLock::Outcome::kTaken);
    EXPECT_GE(first.Descriptor(), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.path() / "quendra.lock"));
    WorkingFolderLock second(folder.CorePath());
    EXPECT_EQ(second.Take(), FileLock::Outcome::kHeldElsewhere);
}

// Where nothing can be locked, the run goes on unlocked and is told why.
TEST(WorkingFolderLock, WhereNothingCanBeLockedItSaysWhy) {
    WorkingFolder folder;
    testing::StandInFlock noLocks(testing::FlockFailure::kNoLocks);
    WorkingFolderLock lock(folder.CorePath());
    FileLock::Outcome outcome = lock.Take();
    EXPECT_EQ(outcome, FileLock::Outcome::kFailed);
    EXPECT_EQ(lock.Problem(outcome), "the working folder " + DisplayPath(folder.CorePath()) +
                                         " is not locked (No locks available; quendra.lock: No locks available): a "
                                         "second run in it meanwhile would not be kept out");
}

}  // namespace
}  // namespace quendra
