// Corrected Block TEA (XXTEA) over 32-bit words, with the left shift of z in
// its mixing function set to the builder's own kMixShift.
#pragma once

#include <array>
#include <cstdint>

namespace quendra {

using EntryKey = std::array<std::uint32_t, 4>;

// n > 1 enciphers the first n words in place, n < -1 deciphers the first -n;
// both return 0. Any other n changes nothing and returns 1.
std::int32_t WordBlockCipher(std::uint32_t* words, std::int32_t n, const EntryKey& key);

// The same with the shift given: 4 is the published cipher, which its
// published test vectors check.
std::int32_t WordBlockCipherWithShift(std::uint32_t* words, std::int32_t n, const EntryKey& key, unsigned shift);

}  // namespace quendra
