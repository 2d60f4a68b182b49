#include "working_folder_lock.h"

#include "file_routines.h"
#include "host_path.h"
#include "unfinished_file.h"

namespace quendra {
namespace {

constexpr std::string_view kLockFileName = "quendra.lock";

}  // namespace

WorkingFolderLock::WorkingFolderLock(std::string_view workDir) : workDir_(workDir) {}

FileLock::Outcome WorkingFolderLock::Take() {
    if (lock_.Held()) return FileLock::Outcome::kTaken;
    FileLock::Outcome outcome = lock_.Take(HostPath(workDir_));
    if (outcome == FileLock::Outcome::kFailed) {
        folderFailure_ = lock_.Failure();
        outcome = lock_.TakeFile(HostPath(workDir_ + "\\" + std::string(kLockFileName)));
    }
    if (outcome == FileLock::Outcome::kTaken) RemoveAbandonedFiles(workDir_ + "\\all");
    return outcome;
}

std::string WorkingFolderLock::Problem(FileLock::Outcome outcome) const {
    if (outcome == FileLock::Outcome::kHeldElsewhere) {
        return "another run of quendra is using the working folder " + DisplayPath(workDir_) +
               "; try again when it has ended";
    }
    return "the working folder " + DisplayPath(workDir_) + " is not locked (" + folderFailure_ + "; " +
           std::string(kLockFileName) + ": " + lock_.Failure() +
           "): a second run in it meanwhile would not be kept out";
}

}  // namespace quendra
