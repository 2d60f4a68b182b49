// Starting other programs from an argument vector; no shell ever sees data.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace quendra {

struct ChildCommand {
    std::string program;             // host path (UTF-8)
    std::vector<std::string> args;   // arguments after the program name
    std::string workingFolder;       // host path; empty keeps the current one
    std::vector<std::string> environment = {};  // "NAME=value": set for the child on top of ours
    // A process group of its own, which ends with the command: once the
    // command has ended, and when a signal ends this process while it
    // waits (see RunToEnd). Its input is /dev/null, as a group apart from
    // the terminal's would be stopped reading the terminal.
    bool endsWithItsGroup = false;
    // A descriptor of ours that the child keeps open, where every other one
    // is closed: the working folder's lock, which then lives until the child
    // and whatever it started have ended, also when this process is killed
    // outright. -1 for none.
    int keptDescriptor = -1;
};

// How a command that was waited for ended.
struct ChildEnd {
    enum class How { kNotStarted, kExited, kSignalled };
    How how = How::kNotStarted;
    int value = 0;  // the exit status, or the signal that ended it
};

// Runs the command and waits for it to end. Every child starts with SIGXFSZ
// at its default, which this process may ignore (signal_removal.h).
ChildEnd RunToEnd(const ChildCommand& command);

// What RunToEnd sets up in a child, for a child started by other means
// (the dialog's window): run in the child between fork and exec. Only
// async-signal-safe calls.
void SetUpForkedChild(const ChildCommand& command);

// Ends whatever is left of a process group that a command ending with its
// group started.
void EndGroup(pid_t group);

// Runs the command and waits for it. Returns its exit status, or -1 when it
// could not be started or did not end normally.
int RunAndWait(const ChildCommand& command);

// The host path of the program this process runs.
std::string RunningProgramPath();

}  // namespace quendra
