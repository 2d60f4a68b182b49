// Values that the builder shares with the device that reads a package. The
// device unscrambles with the very same values, so none of them may change
// once packages are out; docs/device-values.md describes them for its side.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quendra {

// The key byte of every call into the scrambling library.
inline constexpr std::uint8_t kScrambleKey = 0xA7;

// Left shift of z in the mixing function of WordBlockCipher (the published
// cipher has 4).
inline constexpr unsigned kMixShift = 3;

// Where the random block of a scrambled entry holds the media size (low byte
// first), and the stride D from those bytes to the other key words' bytes:
// key word w is read from kSizePositions[i] + w * kKeyStride.
inline constexpr std::array<std::size_t, 4> kSizePositions{1093, 2731, 419, 3607};
inline constexpr std::size_t kKeyStride = 1153;

inline constexpr std::size_t kKeyStreamTableSize = 16384;
using KeyStreamTableBytes = std::array<std::uint8_t, kKeyStreamTableSize>;

// The constant table from which every key stream is built: the top byte of
// each successive state of the xorshift32 generator (shifts 13, 17, 5)
// started at kKeyStreamTableSeed, the first state after the seed giving T[0].
inline constexpr std::uint32_t kKeyStreamTableSeed = 0x2545F491;
const KeyStreamTableBytes& KeyStreamTable();

}  // namespace quendra
