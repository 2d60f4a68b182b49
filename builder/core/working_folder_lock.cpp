#include "working_folder_lock.h"

#include "file_routines.h"
#include "host_path.h"

namespace quendra {

WorkingFolderLock::WorkingFolderLock(std::string_view workDir)
    : workDir_(workDir), path_(AllFilePath(workDir, "quendra.lock")) {}

FileLock::Outcome WorkingFolderLock::Take() { return lock_.Take(HostPath(path_)); }

std::string WorkingFolderLock::Problem(FileLock::Outcome outcome) const {
    if (outcome == FileLock::Outcome::kHeldElsewhere) {
        return "another run of quendra is using the working folder " + DisplayPath(workDir_) +
               "; try again when it has ended";
    }
    return "cannot lock " + DisplayPath(path_) + ": " + lock_.Failure();
}

}  // namespace quendra
