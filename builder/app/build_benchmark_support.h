// What the benchmarks of whole builds share: a working folder with a copy of
// the sample book, `quendra` run as its own process with its time and peak
// memory, the build's outputs removed between runs, and every step of the
// editor's road run and measured one by one.
#pragma once

#include "steps.h"
#include "test_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace quendra::benchmarks {

namespace fs = std::filesystem;

inline double Seconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// How long something took until it returned, and until a `sync` after it
// had written everything out.
struct Timing {
    double seconds = 0;
    double withSync = 0;
};

template <typename Work>
Timing TimeWithAndWithoutSync(Work work) {
    double start = Seconds();
    work();
    Timing timing;
    timing.seconds = Seconds() - start;
    sync();
    timing.withSync = Seconds() - start;
    return timing;
}

// A working folder as the README prepares it, with a copy of the sample
// book; `book` is its folder "book".
class BookFolder {
public:
    explicit BookFolder(const fs::path& work) : work_(work) {
        fs::create_directories(work / "all");
        fs::copy(fs::path(QUENDRA_SOURCE_DIR) / "sample" / "book", book(), fs::copy_options::recursive);
        fs::copy_file(fs::path(QUENDRA_SOURCE_DIR) / "sample" / testing::HostName("配置.txt"),
                      work / testing::HostName("配置.txt"));
        fs::copy_file(fs::path(QUENDRA_SOURCE_DIR) / "hufftable" / "hfm.bat", work / "hfm.bat");
    }
    fs::path work() const { return work_; }
    fs::path book() const { return work_ / "book"; }

    // Remembers the book's files as the editor gives them (call once the
    // book is complete), so that whatever a build adds can be removed.
    void KeepBookAsItIs() {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(book())) given_.insert(entry.path());
    }
    // Everything in "all" and whatever a build added to the book.
    void RemoveOutputs() const {
        for (const fs::directory_entry& entry : fs::directory_iterator(work_ / "all")) fs::remove_all(entry.path());
        std::vector<fs::path> added;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(book())) {
            if (!given_.contains(entry.path())) added.push_back(entry.path());
        }
        for (const fs::path& path : added) fs::remove_all(path);
    }

private:
    fs::path work_;
    std::set<fs::path> given_;
};

// One run of `quendra` as its own process: its exit status (-1 when it did
// not start or end normally) and its peak memory, its children's (the table
// tool's) included.
struct ChildRun {
    int status = -1;
    double peakMegabytes = 0;
};

// Runs `quendra --sheet ... --cover ... step` in the working folder, its
// messages going to `log`.
inline ChildRun RunQuendra(const std::string& program, const BookFolder& folder, const std::string& step,
                           const fs::path& log) {
    std::vector<std::string> args{program, "--sheet", "book/" + testing::HostName("目录.xls").string(),
                                  "--cover", "book/" + testing::HostName("封面.png").string(), step};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.work().c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    ChildRun run;
    pid_t pid = -1;
    int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return run;
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) return run;
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss counts KiB
    return run;
}

// Every step of the editor's road as its own process, from a folder without
// outputs, each after a `sync`: its time without and with a `sync` after it
// and its peak memory. False when a step ended early.
inline bool MeasureStepByStep(const std::string& program, const BookFolder& folder, const fs::path& log) {
    folder.RemoveOutputs();
    std::printf("%-20s %10s %14s %12s\n", "step", "time (s)", "with sync (s)", "peak (MB)");
    for (const StepInfo& step : Steps()) {
        if (!step.onEditorsRoad) continue;
        const std::string name(step.asciiName);
        sync();
        ChildRun run;
        Timing timing = TimeWithAndWithoutSync([&] { run = RunQuendra(program, folder, name, log); });
        std::printf("%-20s %10.2f %14.2f %12.1f\n", name.c_str(), timing.seconds, timing.withSync, run.peakMegabytes);
        std::fflush(stdout);
        if (run.status != 0) {
            std::fprintf(stderr, "quendra %s ended with status %d; its messages are in %s\n", name.c_str(), run.status,
                         log.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace quendra::benchmarks
