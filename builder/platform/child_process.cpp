#include "child_process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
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

// -1 when the child cannot be started as the command says; never in
// another folder than the one given.
pid_t Spawn(const ChildCommand& command) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    if (!command.workingFolder.empty() &&
        posix_spawn_file_actions_addchdir_np(&actions, command.workingFolder.c_str()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    std::vector<char*> argv = ArgumentVector(command);
    std::vector<std::string> variables = ChildEnvironment(command);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    int error = posix_spawn(&pid, command.program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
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
    pid_t pid = Spawn(command);
    return pid < 0 ? ChildEnd{} : WaitFor(pid);
}

int RunAndWait(const ChildCommand& command) {
    ChildEnd end = RunToEnd(command);
    return end.how == ChildEnd::How::kExited ? end.value : -1;
}

std::string RunningProgramPath() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

}  // namespace quendra
