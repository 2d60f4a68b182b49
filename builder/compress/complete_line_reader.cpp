#include "complete_line_reader.h"

#include <algorithm>

namespace quendra {

std::optional<std::string_view> CompleteLineReader::Next() {
    while (!ended_) {
        std::size_t end = buffer_.find("\r\n", searchFrom_);
        if (end != std::string::npos) {
            std::string_view line = std::string_view(buffer_).substr(lineStart_, end - lineStart_);
            lineStart_ = searchFrom_ = end + 2;
            return line;
        }
        // A CR at the end may meet its LF in the next block.
        searchFrom_ = std::max(lineStart_, buffer_.empty() ? 0 : buffer_.size() - 1);
        ended_ = !ReadBlock();
    }
    return std::nullopt;
}

bool CompleteLineReader::ReadBlock() {
    buffer_.erase(0, lineStart_);
    searchFrom_ -= lineStart_;
    lineStart_ = 0;
    std::size_t kept = buffer_.size();
    buffer_.resize(kept + blockSize_);
    std::size_t count = file_.Read({buffer_.data() + kept, blockSize_});
    buffer_.resize(kept + count);
    return count > 0 && !file_.Failed();
}

}  // namespace quendra
