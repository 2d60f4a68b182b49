// A scratch folder and whole files written and read back: the tool's tests
// use them as they are, the builder's through builder/testing/test_support.h.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quendra::testing {

// A fresh folder below the system's temporary folder, removed at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& path, std::string_view bytes);
std::string ReadFile(const std::filesystem::path& path);

}  // namespace quendra::testing
