#include "file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quendra {

FileLock::~FileLock() {
    if (descriptor_ >= 0) close(descriptor_);
}

FileLock::Outcome FileLock::Take(const std::string& hostPath) {
    if (Held()) return Outcome::kTaken;
    // Read only, so that a folder can be locked too. Close-on-exec: a child
    // keeps it only where it is meant to.
    return Lock(open(hostPath.c_str(), O_RDONLY | O_CLOEXEC));
}

FileLock::Outcome FileLock::TakeFile(const std::string& hostPath) {
    if (Held()) return Outcome::kTaken;
    // Neither through a link nor waiting at a FIFO; the file's content is
    // never touched.
    int descriptor = open(hostPath.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    struct stat status {};
    if (descriptor >= 0 && (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))) {
        close(descriptor);
        failure_ = "not a regular file";
        return Outcome::kFailed;
    }
    return Lock(descriptor);
}

FileLock::Outcome FileLock::Lock(int descriptor) {
    if (descriptor < 0) {
        failure_ = std::strerror(errno);
        return Outcome::kFailed;
    }
    int locked;
    do {
        locked = flock(descriptor, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        int error = errno;
        close(descriptor);
        failure_ = std::strerror(error);
        return error == EWOULDBLOCK ? Outcome::kHeldElsewhere : Outcome::kFailed;
    }
    descriptor_ = descriptor;
    return Outcome::kTaken;
}

}  // namespace quendra
