// A stand-in for the system's flock, for the tests of what a run does where
// locks fail. Linked into a test program it takes the place of flock for
// the whole program, and passes every call on unless a StandInFlock lives.
#pragma once

namespace quendra::testing {

enum class FlockFailure {
    kAsOnNfs,   // an exclusive lock through a descriptor open for reading only: EBADF
    kNoLocks,   // every lock: ENOLCK, as where no lock can be had at all
};

// Makes flock fail so while it lives.
class StandInFlock {
public:
    explicit StandInFlock(FlockFailure failure);
    ~StandInFlock();
    StandInFlock(const StandInFlock&) = delete;
    StandInFlock& operator=(const StandInFlock&) = delete;
};

}  // namespace quendra::testing
