/*
 * Replaces flock for the whole program: each call reaches the system call unless a StandInFlock
 * has stored a failure mode in the shared atomic, and then it returns -1 with errno set.
 * Destroying any StandInFlock resets the mode to none.
 */
#include "flock_stand_in.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace quendra::testing {
namespace {

std::atomic<int> failing{-1};  // a FlockFailure, or -1 for none

bool Fails(int descriptor, int operation) {
    switch (failing.load()) {
        case static_cast<int>(FlockFailure::kAsOnNfs):
            // Only exclusive locks on read-only descriptors fail here; a LOCK_SH request, or an
            // O_RDWR descriptor, passes through.
            if ((operation & LOCK_EX) == 0 || (::fcntl(descriptor, F_GETFL) & O_ACCMODE) != O_RDONLY) return false;
            errno = EBADF;
            return true;
        case static_cast<int>(FlockFailure::kNoLocks):
            errno = ENOLCK;
            return true;
        default:
            return false;
    }
}

}  // namespace

StandInFlock::StandInFlock(FlockFailure failure) { failing.store(static_cast<int>(failure)); }

StandInFlock::~StandInFlock() { failing.store(-1); }

}  // namespace quendra::testing

extern "C" int flock(int descriptor, int operation) {
    if (quendra::testing::Fails(descriptor, operation)) return -1;
    // Goes through syscall, because calling flock here would call this same function again.
    return static_cast<int>(::syscall(SYS_flock, descriptor, operation));
}
