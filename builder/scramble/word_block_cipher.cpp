#include "word_block_cipher.h"

#include "device_values.h"

namespace quendra {
namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9;

struct Mixer {
    const EntryKey& key;
    unsigned shift;

    std::uint32_t operator()(std::uint32_t y, std::uint32_t z, std::uint32_t sum, std::uint32_t p,
                             std::uint32_t e) const {
        return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << shift))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
    }
};

void Encipher(std::uint32_t* v, std::uint32_t n, Mixer mx) {
    std::uint32_t rounds = 6 + 52 / n;
    std::uint32_t sum = 0;
    std::uint32_t z = v[n - 1];
    while (rounds-- > 0) {
        sum += kDelta;
        std::uint32_t e = (sum >> 2) & 3;
        for (std::uint32_t p = 0; p < n; ++p) {
            std::uint32_t y = v[p + 1 < n ? p + 1 : 0];
            z = v[p] += mx(y, z, sum, p, e);
        }
    }
}

void Decipher(std::uint32_t* v, std::uint32_t n, Mixer mx) {
    std::uint32_t rounds = 6 + 52 / n;
    std::uint32_t sum = rounds * kDelta;
    std::uint32_t y = v[0];
    while (rounds-- > 0) {
        std::uint32_t e = (sum >> 2) & 3;
        for (std::uint32_t p = n; p-- > 0;) {
            std::uint32_t z = v[p > 0 ? p - 1 : n - 1];
            y = v[p] -= mx(y, z, sum, p, e);
        }
        sum -= kDelta;
    }
}

}  // namespace

std::int32_t WordBlockCipherWithShift(std::uint32_t* words, std::int32_t n, const EntryKey& key, unsigned shift) {
    if (n > 1) {
        Encipher(words, static_cast<std::uint32_t>(n), Mixer{key, shift});
    } else if (n < -1) {
        Decipher(words, static_cast<std::uint32_t>(-static_cast<std::int64_t>(n)), Mixer{key, shift});
    } else {
        return 1;
    }
    return 0;
}

std::int32_t WordBlockCipher(std::uint32_t* words, std::int32_t n, const EntryKey& key) {
    return WordBlockCipherWithShift(words, n, key, kMixShift);
}

}  // namespace quendra
