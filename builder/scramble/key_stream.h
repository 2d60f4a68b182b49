// The key stream of a scrambled entry: 65,536 bytes built from the entry's
// random block and KeyStreamTable, then enciphered under a key that is read
// from the random block too. Whoever holds the block rebuilds the stream.
#pragma once

#include "entry_random.h"
#include "word_block_cipher.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace quendra {

inline constexpr std::size_t kRandomBlockSize = 8192;
inline constexpr std::size_t kKeyStreamSize = 65536;

using RandomBlock = std::array<std::uint8_t, kRandomBlockSize>;
using KeyStream = std::array<std::uint8_t, kKeyStreamSize>;

// The next 8,192 bytes of the generator, with the media size's four bytes
// put at the size positions, the low byte first.
RandomBlock MakeRandomBlock(EntryRandom& random, std::uint32_t mediaSize);

// Key word w from the block bytes at the size positions + w * stride, the
// first of them the most significant; word 0 is the size byte-reversed.
EntryKey EntryKeyOf(const RandomBlock& block);

// The enciphered key stream of the block.
void BuildKeyStream(const RandomBlock& block, KeyStream& keyStream);

}  // namespace quendra
