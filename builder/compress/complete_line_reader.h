// The lines of a file that end in CR LF, read block by block, so that a
// text of any size takes no more memory than a block and its longest line.
#pragma once

#include "file_routines.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quendra {

class CompleteLineReader {
public:
    static constexpr std::size_t kDefaultBlockSize = std::size_t{1} << 20;

    // The file must outlive the reader.
    explicit CompleteLineReader(InputFile& file, std::size_t blockSize = kDefaultBlockSize)
        : file_(file), blockSize_(blockSize) {}

    // The next line without its CR LF, valid until the next call; nothing
    // at the end, where a last line without CR LF stays unread, and from
    // where the file fails (the file routine has said so).
    std::optional<std::string_view> Next();

private:
    // Appends the next block; false at the file's end or failure.
    bool ReadBlock();

    InputFile& file_;
    std::size_t blockSize_;
    std::string buffer_;          // the unread rest of the last blocks
    std::size_t lineStart_ = 0;   // where the next line begins in it
    std::size_t searchFrom_ = 0;  // where its CR LF may begin; before that none
    bool ended_ = false;          // at the file's end or failure
};

}  // namespace quendra
