// Helpers shared by the builder's tests: a scratch working folder and a
// user interface that remembers what it was told.
#pragma once

#include "scratch_files.h"
#include "user_interface.h"

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quendra::testing {

class RecordingUserInterface final : public UserInterface {
public:
    void ShowMessage(std::string_view gbkText) override { messages.emplace_back(gbkText); }
    void BeginWaitCursor() override { ++waitDepth; ++waitCursorsBegun; }
    void EndWaitCursor() override { --waitDepth; }

    std::vector<std::string> messages;  // GBK, in order
    int waitDepth = 0;
    int waitCursorsBegun = 0;
};

// A scratch folder that also names itself in the core's form.
class TempFolder : public ScratchFolder {
public:
    // The folder in the core's form (GBK, '\').
    std::string CorePath() const;
};

// A scratch working folder with its folder "all", as the steps expect it.
class WorkingFolder : public TempFolder {
public:
    WorkingFolder();
    // A file in "all", named as the core names it (GBK).
    std::filesystem::path AllFile(std::string_view gbkName) const;
};

// Makes a folder the current one, the working folder of the steps, while it lives.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(previous_); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// A full disk, for this process while it lives: writes past `bytes` in any
// file fail with EFBIG, as under a file-size limit with SIGXFSZ ignored,
// which is how the builder meets one.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previousLimit_{};
    struct sigaction previousAction_ {};
};

// Whether a process of the group still lives; a zombie does not, as it
// writes nothing more.
bool ProcessGroupLives(pid_t group);

// Asks `condition` every 10 ms, for 10 seconds at most; whether it came true.
bool Eventually(const std::function<bool()>& condition);

// GBK literals of the core become host (UTF-8) names for the file system.
std::filesystem::path HostName(std::string_view gbk);

// Bytes written as hexadecimal pairs with blanks between them, "FF 0A ...".
std::string Hex(std::string_view text);

}  // namespace quendra::testing
