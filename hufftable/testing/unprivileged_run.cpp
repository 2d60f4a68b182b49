#include "unprivileged_run.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace quendra::testing {
namespace {

constexpr uid_t kUnprivilegedUser = 65534;
constexpr gid_t kUnprivilegedGroup = 65534;

bool BecomeUnprivileged() {
    if (geteuid() != 0) return true;
    return setgroups(0, nullptr) == 0 && setgid(kUnprivilegedGroup) == 0 && setuid(kUnprivilegedUser) == 0;
}

bool WriteAll(int descriptor, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t written = write(descriptor, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

std::string ReadAll(int descriptor) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return text;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

std::optional<std::string> RunUnprivileged(const std::function<std::string()>& action) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(pipeEnds[0]);
        const bool done = BecomeUnprivileged() && WriteAll(pipeEnds[1], action());
        _exit(done ? 0 : 1);  // no exit handlers: they belong to the test process
    }
    close(pipeEnds[1]);
    std::string text = ReadAll(pipeEnds[0]);
    close(pipeEnds[0]);
    int status = 0;
    pid_t ended;
    do {
        ended = waitpid(child, &status, 0);
    } while (ended < 0 && errno == EINTR);
    if (ended != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

void HandToUnprivilegedUser(const std::filesystem::path& folder) {
    if (geteuid() != 0) return;
    auto hand = [](const std::filesystem::path& path) {
        if (lchown(path.c_str(), kUnprivilegedUser, kUnprivilegedGroup) != 0) {
            throw std::filesystem::filesystem_error("cannot hand over", path,
                                                    std::error_code(errno, std::generic_category()));
        }
    };
    hand(folder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) hand(entry.path());
}

}  // namespace quendra::testing
