// One build per working folder: a run holds a lock on a file in "all" for
// as long as it lives, so that two runs never mix their books' files.
#pragma once

#include "file_lock.h"

#include <string>
#include <string_view>

namespace quendra {

class WorkingFolderLock {
public:
    // The working folder in the core's form (GBK, '\').
    explicit WorkingFolderLock(std::string_view workDir);

    // Takes the lock unless this run holds it already.
    FileLock::Outcome Take();
    // Why the lock was not taken (GBK): another run holds it, or the lock
    // file cannot be opened or locked.
    std::string Problem(FileLock::Outcome outcome) const;

private:
    std::string workDir_;
    std::string path_;  // core form
    FileLock lock_;
};

}  // namespace quendra
