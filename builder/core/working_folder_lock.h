// One build per working folder: a run holds a lock on the working folder
// itself for as long as it lives, so that two runs never mix their books'
// files. The folder is there before "all" is, so the dialog holds it from
// its start. Where the folder cannot be locked (NFS wants a descriptor
// open for writing; some file systems lock nothing), the lock file
// "quendra.lock" in it is locked instead; where neither can be, the run
// goes on unlocked, and only another run holding the lock keeps it out.
#pragma once

#include "file_lock.h"

#include <string>
#include <string_view>

namespace quendra {

class WorkingFolderLock {
public:
    // The working folder in the core's form (GBK, '\').
    explicit WorkingFolderLock(std::string_view workDir);

    // Takes the lock unless this run holds it already. Once taken, the
    // unfinished files that runs killed outright left in "all" go.
    FileLock::Outcome Take();
    // The descriptor that holds the lock (FileLock::Descriptor), -1 when
    // none does.
    int Descriptor() const { return lock_.Descriptor(); }
    // What the outcome of Take means for the run (GBK): another run holds
    // the lock, or the folder is not locked and why.
    std::string Problem(FileLock::Outcome outcome) const;

private:
    std::string workDir_;  // core form
    std::string folderFailure_;  // why the folder itself could not be locked
    FileLock lock_;
};

}  // namespace quendra
