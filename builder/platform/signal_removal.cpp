#include "signal_removal.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace quendra {
namespace {

constexpr std::array<int, 5> kSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

// Read by the handler, which may run at any moment on any thread: the path
// is complete before `fileArmed` says so, and `fileArmed` is cleared before
// it changes.
std::array<char, 4096> removedPath{};
std::atomic<bool> fileArmed{false};
std::atomic<pid_t> endedGroup{0};
std::array<struct sigaction, kSignals.size()> previous{};
std::array<bool, kSignals.size()> installed{};
int guards = 0;  // the objects above that live; the handler is in place while one does

// Only async-signal-safe calls: unlink, kill, sigaction, raise.
extern "C" void CleanUpAndEnd(int signal) {
    if (fileArmed.load()) ::unlink(removedPath.data());
    if (pid_t group = endedGroup.load(); group > 0) ::kill(-group, SIGKILL);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (kSignals[i] == signal) ::sigaction(signal, &previous[i], nullptr);
    }
    // Blocked while the handler runs, the signal ends the process as it returns.
    ::raise(signal);
}

void InstallHandler() {
    if (guards++ > 0) return;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction action {};
        action.sa_handler = CleanUpAndEnd;
        ::sigemptyset(&action.sa_mask);
        installed[i] = ::sigaction(kSignals[i], nullptr, &previous[i]) == 0 && previous[i].sa_handler != SIG_IGN &&
                       ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

void RemoveHandler() {
    if (--guards > 0) return;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (installed[i]) ::sigaction(kSignals[i], &previous[i], nullptr);
        installed[i] = false;
    }
}

}  // namespace

RemovedOnSignal::RemovedOnSignal(const std::string& hostPath) {
    static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free);
    if (hostPath.size() < removedPath.size()) {
        std::memcpy(removedPath.data(), hostPath.c_str(), hostPath.size() + 1);
        fileArmed.store(true);
    }
    InstallHandler();
}

RemovedOnSignal::~RemovedOnSignal() {
    fileArmed.store(false);
    RemoveHandler();
}

GroupEndedOnSignal::GroupEndedOnSignal(pid_t group) {
    endedGroup.store(group);
    InstallHandler();
}

GroupEndedOnSignal::~GroupEndedOnSignal() {
    endedGroup.store(0);
    RemoveHandler();
}

HeldBackSignals::HeldBackSignals() {
    sigset_t held;
    ::sigemptyset(&held);
    for (int signal : kSignals) ::sigaddset(&held, signal);
    ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

HeldBackSignals::~HeldBackSignals() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace quendra
