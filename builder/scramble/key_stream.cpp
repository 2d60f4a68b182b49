#include "key_stream.h"

#include "device_values.h"

#include <vector>

namespace quendra {

RandomBlock MakeRandomBlock(EntryRandom& random, std::uint32_t mediaSize) {
    RandomBlock block;
    for (std::uint8_t& byte : block) byte = random.NextByte();
    for (std::size_t i = 0; i < kSizePositions.size(); ++i) {
        block[kSizePositions[i]] = static_cast<std::uint8_t>(mediaSize >> (8 * i));
    }
    return block;
}

EntryKey EntryKeyOf(const RandomBlock& block) {
    EntryKey key{};
    for (std::size_t word = 0; word < key.size(); ++word) {
        for (std::size_t position : kSizePositions) {
            key[word] = key[word] << 8 | block[position + word * kKeyStride];
        }
    }
    return key;
}

namespace {

// M before enciphering, in the order in which the device builds it: the
// first six ranges are disjoint; the last three mix them, in this order.
void MixKeyStream(const RandomBlock& r, KeyStream& m) {
    const KeyStreamTableBytes& t = KeyStreamTable();
    constexpr std::size_t kTableLast = kKeyStreamTableSize - 1;
    for (std::size_t q = 0; q < 2048; ++q) m[q] = r[2 * q + 1] ^ r[2 * q + 4096];
    for (std::size_t j = 2048; j < 16384; ++j) m[j] = t[j];
    for (std::size_t j = 0; j < 16384; ++j) m[16384 + j] = t[kTableLast - j];
    for (std::size_t q = 0; q < 2048; ++q) m[32768 + q] = r[2 * q] ^ r[2 * q + 4096];
    for (std::size_t j = 0; j < 14336; ++j) m[34816 + j] = t[kTableLast - j];
    for (std::size_t j = 0; j < 16384; ++j) m[49152 + j] = t[j];
    for (std::size_t j = 0; j < 8192; ++j) m[4096 + j] ^= r[j];
    for (std::size_t j = 0; j < 8192; ++j) m[20480 + j] = static_cast<std::uint8_t>(m[20480 + j] + r[j]);
    for (std::size_t j = 0; j < 32768; ++j) m[32768 + j] ^= m[j];
}

}  // namespace

void BuildKeyStream(const RandomBlock& block, KeyStream& keyStream) {
    MixKeyStream(block, keyStream);
    // The cipher sees the stream as little-endian words.
    constexpr std::size_t kWords = kKeyStreamSize / 4;
    std::vector<std::uint32_t> words(kWords);
    for (std::size_t i = 0; i < kWords; ++i) {
        words[i] = keyStream[4 * i] | keyStream[4 * i + 1] << 8 | keyStream[4 * i + 2] << 16 |
                   static_cast<std::uint32_t>(keyStream[4 * i + 3]) << 24;
    }
    WordBlockCipher(words.data(), static_cast<std::int32_t>(kWords), EntryKeyOf(block));
    for (std::size_t i = 0; i < kWords; ++i) {
        for (std::size_t b = 0; b < 4; ++b) keyStream[4 * i + b] = static_cast<std::uint8_t>(words[i] >> (8 * b));
    }
}

}  // namespace quendra
