#include "word_block_cipher.h"

#include <cstring>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace quendra {
namespace {

const EntryKey kKey{0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210};

TEST(WordBlockCipher, CountsBelowTwoChangeNothing) {
    for (std::int32_t n : {1, 0, -1}) {
        std::uint32_t words[2] = {0xDEADBEEF, 0x12345678};
        EXPECT_EQ(WordBlockCipher(words, n, kKey), 1) << n;
        EXPECT_EQ(words[0], 0xDEADBEEFu);
        EXPECT_EQ(words[1], 0x12345678u);
    }
}

TEST(WordBlockCipher, DecipheringRestoresTheWords) {
    for (std::int32_t n : {2, 3, 17, 16384}) {
        std::vector<std::uint32_t> words(static_cast<std::size_t>(n));
        std::iota(words.begin(), words.end(), 0x9000u);
        std::vector<std::uint32_t> original = words;
        EXPECT_EQ(WordBlockCipher(words.data(), n, kKey), 0);
        EXPECT_NE(words, original) << n;
        EXPECT_EQ(WordBlockCipher(words.data(), -n, kKey), 0);
        EXPECT_EQ(words, original) << n;
    }
}

// Computed with an independent implementation of the cipher with shift 3.
TEST(WordBlockCipher, MatchesTheReferenceWithTheBuildersShift) {
    std::uint32_t two[2] = {0, 0};
    WordBlockCipher(two, 2, kKey);
    EXPECT_EQ(two[0], 0xCDE0175Du);
    EXPECT_EQ(two[1], 0x3BA0BF54u);
    std::uint32_t three[3] = {0x12345678, 0x9ABCDEF0, 0x0BADF00D};
    WordBlockCipher(three, 3, kKey);
    EXPECT_EQ(three[0], 0xD55D5C7Bu);
    EXPECT_EQ(three[1], 0x57A33872u);
    EXPECT_EQ(three[2], 0x77EF320Eu);
}

// With the published shift the structure meets a published vector: eleven
// words under the key "0123456789ABCDEF" that decipher to a sentence.
TEST(WordBlockCipher, WithShiftFourIsThePublishedCipher) {
    std::uint32_t words[11] = {0x9d204ce7, 0xc03677f6, 0x320f0555, 0x499c703c, 0x8b8af399, 0x061b6314,
                               0x7d410085, 0xe65b712c, 0xb7d23609, 0x0270cd59, 0xa23dc8d1};
    const std::uint32_t enciphered[11] = {0x9d204ce7, 0xc03677f6, 0x320f0555, 0x499c703c, 0x8b8af399, 0x061b6314,
                                          0x7d410085, 0xe65b712c, 0xb7d23609, 0x0270cd59, 0xa23dc8d1};
    const EntryKey asciiKey{0x33323130, 0x37363534, 0x42413938, 0x46454443};
    ASSERT_EQ(WordBlockCipherWithShift(words, -11, asciiKey, 4), 0);
    char text[sizeof words];
    std::memcpy(text, words, sizeof words);
    EXPECT_STREQ(text, "All work and no play makes Jack a dull boy.");
    WordBlockCipherWithShift(words, 11, asciiKey, 4);
    EXPECT_EQ(std::memcmp(words, enciphered, sizeof words), 0);
}

}  // namespace
}  // namespace quendra
