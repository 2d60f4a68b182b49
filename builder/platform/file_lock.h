// An exclusive lock on a file or folder that the system holds for this
// process and releases when the process ends, however it ends, so that a run
// that was killed leaves no lock behind.
#pragma once

#include <string>

namespace quendra {

class FileLock {
public:
    enum class Outcome { kTaken, kHeldElsewhere, kFailed };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Locks the file or folder at the host path, which must exist, without
    // waiting; a lock already held by this object stays. Another process, or
    // another FileLock of this one, holding it gives kHeldElsewhere. A child
    // process inherits the lock only where it is given Descriptor().
    Outcome Take(const std::string& hostPath);
    // The same for a lock file, made when missing, through a descriptor open
    // for writing, as NFS needs for an exclusive lock; it must be a regular
    // file.
    Outcome TakeFile(const std::string& hostPath);
    bool Held() const { return descriptor_ >= 0; }
    // The descriptor that holds the lock, -1 when none does; the lock lasts
    // while any process has it open.
    int Descriptor() const { return descriptor_; }
    // Why the last Take failed (the system's description).
    const std::string& Failure() const { return failure_; }

private:
    Outcome Lock(int descriptor);

    int descriptor_ = -1;
    std::string failure_;
};

}  // namespace quendra
