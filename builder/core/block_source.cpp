#include "block_source.h"

#include <cstring>

namespace quendra {

std::size_t BlockSource::Read(std::span<char> block) {
    if (file_ != nullptr) return file_->Read(block);
    std::size_t count = std::min(block.size(), rest_.size());
    if (count > 0) std::memcpy(block.data(), rest_.data(), count);
    rest_.remove_prefix(count);
    return count;
}

}  // namespace quendra
