// Media bytes handed to a writer block by block, from a file being read or
// from bytes already in memory, so that a writer needs one block of memory
// whatever the size of the media.
#pragma once

#include "file_routines.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quendra {

// A multiple of the 64 KiB key stream of a scrambled entry, so that every
// block but the last begins at a multiple of it.
inline constexpr std::size_t kMediaBlockSize = std::size_t{1} << 20;

// Refers to the file or the bytes; they must outlive it.
class BlockSource {
public:
    BlockSource(InputFile& file) : file_(&file), size_(file.Size()) {}
    BlockSource(std::string_view bytes) : rest_(bytes), size_(bytes.size()) {}
    // Any text, such as a std::string or a literal.
    template <typename Bytes>
        requires std::is_convertible_v<const Bytes&, std::string_view>
    BlockSource(const Bytes& bytes) : BlockSource(std::string_view(bytes)) {}

    std::uint64_t Size() const { return size_; }
    // Fills the block with the next bytes; fewer only where the source ends.
    std::size_t Read(std::span<char> block);

private:
    InputFile* file_ = nullptr;
    std::string_view rest_;  // what is left of the bytes in memory
    std::uint64_t size_;
};

// Hands the source's bytes to use(block, offset of the block in the source)
// block by block, in one buffer of at most kMediaBlockSize bytes.
template <typename Use>
void ForEachBlock(BlockSource& source, Use use) {
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(source.Size(), kMediaBlockSize)));
    for (std::uint64_t offset = 0; offset < source.Size();) {
        std::size_t count = source.Read(buffer);
        if (count == 0) break;
        use(std::span<char>(buffer.data(), count), offset);
        offset += count;
    }
}

}  // namespace quendra
