// The six exported functions. Each XORs the caller's bytes with masks from
// MaskTable, so the same call with the same position and key undoes it.
#include "tarvix.h"

#include "mask_table.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quendra::tarvix {
namespace {

// MaskByte of every index, worked out at compile time from MaskTable.
constexpr std::array<std::uint8_t, 256> kMaskBytes = [] {
    std::array<std::uint8_t, 256> masks{};
    for (std::size_t index = 0; index < masks.size(); ++index) {
        masks[index] = MaskByte(static_cast<std::uint8_t>(index));
    }
    return masks;
}();

// Masks for 256 consecutive bytes; a buffer is XORed with it over and over.
constexpr std::size_t kPatternSize = 256;
using MaskPattern = std::array<std::uint8_t, kPatternSize>;

// data[i] ^= pattern[i % 256], eight bytes at a time over whole blocks of 256.
// Words go through memcpy, so any alignment of data is fine and the byte
// order of the machine does not matter.
void XorRepeatedPattern(std::uint8_t* data, std::uint32_t length, const MaskPattern& pattern) {
    constexpr std::size_t kWordSize = sizeof(std::uint64_t);
    std::array<std::uint64_t, kPatternSize / kWordSize> patternWords;
    std::memcpy(patternWords.data(), pattern.data(), kPatternSize);

    std::size_t done = 0;
    for (; length - done >= kPatternSize; done += kPatternSize) {
        std::uint8_t* block = data + done;
        for (std::size_t w = 0; w < patternWords.size(); ++w) {
            std::uint64_t word;
            std::memcpy(&word, block + w * kWordSize, kWordSize);
            word ^= patternWords[w];
            std::memcpy(block + w * kWordSize, &word, kWordSize);
        }
    }
    for (std::size_t i = 0; done + i < length; ++i) data[done + i] ^= pattern[i];
}

// The top byte of a running position changes every 2^24 bytes.
constexpr std::uint32_t kStretchSize = 1u << 24;

// A stretch in which the top byte of the position stays the same: the index
// then follows the low byte alone, so the masks repeat every 256 bytes.
void XorRunningStretch(std::uint32_t position, std::uint8_t key, std::uint8_t* data, std::uint32_t length) {
    const std::uint32_t topAndKey = (position >> 24) ^ key;
    MaskPattern pattern{};
    const std::uint32_t patternLength = std::min<std::uint32_t>(length, kPatternSize);
    for (std::uint32_t i = 0; i < patternLength; ++i) {
        pattern[i] = kMaskBytes[((position + i) & 0xFFu) ^ topAndKey];
    }
    XorRepeatedPattern(data, length, pattern);
}

// Byte i gets MaskByte(low byte of p XOR top byte of p XOR key), p = position + i.
void XorRunningMasks(std::uint32_t position, std::uint8_t key, std::uint8_t* data, std::uint32_t length) {
    while (length > 0) {
        const std::uint32_t untilTopByteChanges = kStretchSize - (position & (kStretchSize - 1));
        const std::uint32_t stretch = std::min(length, untilTopByteChanges);
        XorRunningStretch(position, key, data, stretch);
        position += stretch;  // past 2^32 - 1 the position wraps to 0, like the byte positions
        data += stretch;
        length -= stretch;
    }
}

// Every byte gets one mask, chosen by bits shift to shift + 7 of the position.
void XorOneMask(std::uint32_t position, unsigned shift, std::uint8_t key, std::uint8_t* data, std::uint32_t length) {
    const std::uint32_t index = (~(position >> shift) ^ key) & 0xFFu;
    MaskPattern pattern;
    pattern.fill(kMaskBytes[index]);
    XorRepeatedPattern(data, length, pattern);
}

std::uint32_t MaskOfValueByte(std::uint32_t index, unsigned byteNo) {
    return std::uint32_t{kMaskBytes[index & 0xFFu]} << (8 * byteNo);
}

}  // namespace
}  // namespace quendra::tarvix

using quendra::tarvix::MaskOfValueByte;
using quendra::tarvix::XorOneMask;
using quendra::tarvix::XorRunningMasks;

void EncodeTextData(uint32_t position, uint8_t key, uint8_t* data, uint32_t length) {
    XorRunningMasks(position, key, data, length);
}

void EncodeVoiceData(uint32_t position, uint8_t key, uint8_t* data, uint32_t length) {
    XorRunningMasks(position, key, data, length);
}

void EncodePageIndex(uint32_t position, uint8_t key, uint8_t* data, uint32_t length) {
    XorOneMask(position, 3, key, data, length);
}

void EncodeParagraphIndex(uint32_t position, uint8_t key, uint8_t* data, uint32_t length) {
    XorOneMask(position, 4, key, data, length);
}

void EncodeLessonIndexData(uint32_t position, uint8_t key, uint8_t* data, uint32_t length) {
    XorOneMask(position, 5, key, data, length);
}

// Byte 0 takes no key: the device reads the value this way.
uint32_t EncodeMainIndex(uint32_t position, uint8_t key, uint32_t value) {
    const std::uint32_t masks = MaskOfValueByte(position ^ (position >> 24), 0) |
                                MaskOfValueByte((position >> 2) ^ key, 1) |
                                MaskOfValueByte((position >> 1) ^ key, 2) |
                                MaskOfValueByte(~position ^ key, 3);
    return value ^ masks;
}
