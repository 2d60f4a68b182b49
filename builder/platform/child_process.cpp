#include "child_process.h"

#include "signal_removal.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>

extern char** environ;

namespace quendra {
namespace {

std::vector<char*> ArgumentVector(const ChildCommand& command) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(command.program.c_str()));
    for (const std::string& arg : command.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Our environment with the command's variables set on top.
std::vector<std::string> ChildEnvironment(const ChildCommand& command) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view variable = *entry;
        std::string_view name = variable.substr(0, variable.find('=') + 1);
        bool replaced = std::ranges::any_of(command.environment,
                                            [&](const std::string& set) { return set.starts_with(name); });
        if (!replaced) variables.emplace_back(variable);
    }
    variables.insert(variables.end(), command.environment.begin(), command.environment.end());
    return variables;
}

// The signal mask `mask`, SIGXFSZ at its default and, for a command that
// ends with its group, a group of its own.
void SetAttributes(posix_spawnattr_t& attributes, const ChildCommand& command, const sigset_t& mask) {
    sigset_t defaults;
    ::sigemptyset(&defaults);
    ::sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &mask);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (command.endsWithItsGroup) {
        posix_spawnattr_setpgroup(&attributes, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&attributes, flags);
}

// False when an action cannot be recorded: the child would not start as the
// command says (in another folder, say).
bool AddFileActions(posix_spawn_file_actions_t& actions, const ChildCommand& command) {
    if (!command.workingFolder.empty() &&
        posix_spawn_file_actions_addchdir_np(&actions, command.workingFolder.c_str()) != 0) {
        return false;
    }
    if (command.endsWithItsGroup &&
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) != 0) {
        return false;
    }
    // A descriptor duplicated onto itself loses its close-on-exec flag.
    return command.keptDescriptor < 0 ||
           posix_spawn_file_actions_adddup2(&actions, command.keptDescriptor, command.keptDescriptor) == 0;
}

// -1 when the child cannot be started as the command says; never in
// another folder than the one given.
pid_t Spawn(const ChildCommand& command, const sigset_t& mask) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    posix_spawnattr_t attributes;
    if (!AddFileActions(actions, command) || posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    SetAttributes(attributes, command, mask);
    std::vector<char*> argv = ArgumentVector(command);
    std::vector<std::string> variables = ChildEnvironment(command);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    int error = posix_spawn(&pid, command.program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

// Waits until the child has ended but leaves it unreaped, so that its
// process group cannot be taken by another process meanwhile.
void WaitUntilEnded(pid_t pid) {
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
}

ChildEnd WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return {};
    }
    if (WIFSIGNALED(status)) return {ChildEnd::How::kSignalled, WTERMSIG(status)};
    return {ChildEnd::How::kExited, WEXITSTATUS(status)};
}

}  // namespace

ChildEnd RunToEnd(const ChildCommand& command) {
    pid_t pid = -1;
    std::optional<GroupEndedOnSignal> groupEnded;
    {
        // A signal before the group is in the care of GroupEndedOnSignal
        // would leave it running.
        HeldBackSignals heldBack;
        pid = Spawn(command, heldBack.Previous());
        if (pid > 0 && command.endsWithItsGroup) groupEnded.emplace(pid);
    }
    if (pid < 0) return {};
    if (command.endsWithItsGroup) {
        WaitUntilEnded(pid);
        EndGroup(pid);
    }
    return WaitFor(pid);
}

void SetUpForkedChild(const ChildCommand& command) {
    if (command.endsWithItsGroup) ::setpgid(0, 0);
    if (command.keptDescriptor >= 0) ::fcntl(command.keptDescriptor, F_SETFD, 0);
    ::signal(SIGXFSZ, SIG_DFL);
}

void EndGroup(pid_t group) { ::kill(-group, SIGKILL); }

int RunAndWait(const ChildCommand& command) {
    ChildEnd end = RunToEnd(command);
    return end.how == ChildEnd::How::kExited ? end.value : -1;
}

std::string RunningProgramPath() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

}  // namespace quendra
