// Part files of the library read block by block, so that copying a part of
// any size holds one block in memory, and written whole or not at all.
// Paths are the core's (GBK, '\'); failures are reported as the file
// routines report them.
#pragma once

#include "file_routines.h"
#include "user_interface.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quendra {

class BlockReader {
public:
    // "not open %s" when the file cannot be opened.
    static std::optional<BlockReader> Open(UserInterface& ui, std::string_view path);

    // The file's size when it was opened.
    std::uint64_t Size() const { return size_; }
    // The first `count` bytes, or the whole file when it is shorter.
    std::optional<std::string> ReadStart(std::size_t count);
    // Hands the file to `take` block by block from its start and returns the
    // number of bytes read; "not open %s" when a read fails.
    std::optional<std::uint64_t> ForEachBlock(const std::function<void(std::string_view)>& take);
    std::optional<std::uint64_t> CopyTo(OutputFile& out) {
        return ForEachBlock([&out](std::string_view block) { out.Write(block); });
    }

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    BlockReader(UserInterface& ui, std::string path, std::FILE* file, std::uint64_t size)
        : ui_(&ui), path_(std::move(path)), file_(file), size_(size) {}
    bool Rewind();

    UserInterface* ui_;
    std::string path_;
    std::unique_ptr<std::FILE, Closer> file_;
    std::uint64_t size_;
};

// Removes the file if it is there.
void RemoveFile(std::string_view path);

// Puts the finished file `written` in the place of `path`; "not create %s"
// naming `path` when that fails, and then `written` is removed.
bool ReplaceFile(UserInterface& ui, std::string_view written, std::string_view path);

}  // namespace quendra
