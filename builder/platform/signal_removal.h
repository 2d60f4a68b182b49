// What a run ended by a signal must not leave behind. While a
// RemovedOnSignal lives, a signal that ends the process (SIGINT, SIGTERM,
// SIGHUP when the terminal closes, SIGQUIT, SIGPIPE) removes its file first;
// while a GroupEndedOnSignal lives, it ends that process group first (a batch
// file and what it started). Then the process ends by that signal as
// before. A package being written may hold gigabytes; a run ended halfway
// leaves none of them behind. One file and one group at a time; a signal
// that the process ignores stays ignored.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>

namespace quendra {

class RemovedOnSignal {
public:
    explicit RemovedOnSignal(const std::string& hostPath);
    ~RemovedOnSignal();
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;
};

class GroupEndedOnSignal {
public:
    explicit GroupEndedOnSignal(pid_t group);
    ~GroupEndedOnSignal();
    GroupEndedOnSignal(const GroupEndedOnSignal&) = delete;
    GroupEndedOnSignal& operator=(const GroupEndedOnSignal&) = delete;
};

// Holds those signals back from the calling thread for its lifetime, so
// that a file or a child is made and handed to the classes above with no
// signal in between; one that came meanwhile is taken when it ends.
class HeldBackSignals {
public:
    HeldBackSignals();
    ~HeldBackSignals();
    HeldBackSignals(const HeldBackSignals&) = delete;
    HeldBackSignals& operator=(const HeldBackSignals&) = delete;

    // The mask from before, which a child started meanwhile should have.
    const sigset_t& Previous() const { return previous_; }

private:
    sigset_t previous_;
};

// A file-size limit (ulimit -f) would end the process by SIGXFSZ, saying
// nothing and leaving its unfinished file: ignored, a write past the limit
// fails (EFBIG) and is reported as any failed write. Children get the
// default back (child_process.h).
void IgnoreFileSizeSignal();

}  // namespace quendra
