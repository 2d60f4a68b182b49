#include "working_folder_lock.h"

#include "host_path.h"
#include "test_support.h"

#include <gtest/gtest.h>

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

TEST(WorkingFolderLock, WithoutAllItCannotBeTaken) {
    TempFolder folder;
    WorkingFolderLock lock(folder.CorePath());
    FileLock::Outcome outcome = lock.Take();
    EXPECT_EQ(outcome, FileLock::Outcome::kFailed);
    EXPECT_EQ(lock.Problem(outcome),
              "cannot lock " + DisplayPath(folder.CorePath() + "\\all\\quendra.lock") + ": No such file or directory");
}

}  // namespace
}  // namespace quendra
