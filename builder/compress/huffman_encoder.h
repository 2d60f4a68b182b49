// The encoder of switch-marked lines. A line starts in the single-byte
// code; every table switch marker 0x02 is encoded in the code that is
// current and then makes the other code current. A 0x01 opens a section of
// literal bits that runs to the next 0x01 (or the line's end): a "1" is a 1
// bit, any other character a 0 bit, and a "1" followed by "[number]" is
// also followed by the number's 32 bits, its bytes least significant first,
// each most significant bit first. Bits are packed most significant first.
#pragma once

#include "encoder_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quendra {

// The code of one line must stay below this many whole bytes.
inline constexpr std::size_t kMaxLineCodeBytes = 10240;

enum class EncodeOutcome {
    kEncoded,
    kNoCode,    // a byte that the current code lacks
    kOverflow,  // the code reached kMaxLineCodeBytes
};

// The editor's text for a failed line: "找不到压缩码" or "code_make_buf flow".
std::string_view EncodeFailureText(EncodeOutcome outcome);

// The two codes as one direct map from code and byte to the byte's code.
// Where a table lists a byte twice, its first code counts, as a search of
// the table would find.
class HuffmanCodes {
public:
    HuffmanCodes(std::span<const EncoderEntry> singleByte, std::span<const EncoderEntry> doubleByte);

    // `code` 0 is the single-byte code, 256 the double-byte code. The bits
    // stand most significant first from bit 63 down; the length is 0 for a
    // byte without a code and for 0x01, which opens literal bits.
    std::uint64_t Bits(std::size_t code, std::uint8_t byte) const { return bits_[code + byte]; }
    unsigned Length(std::size_t code, std::uint8_t byte) const { return lengths_[code + byte]; }

    // How many codes fit between two flushes of the encoder's 64-bit word.
    unsigned CodesPerWord() const { return codesPerWord_; }

private:
    std::array<std::uint64_t, 512> bits_{};
    std::array<std::uint8_t, 512> lengths_{};
    unsigned codesPerWord_;
};

// Room for a line's code and the 8 bytes that a last store may touch.
using LineCodeBuffer = std::array<char, kMaxLineCodeBytes + 8>;

struct EncodedLine {
    EncodeOutcome outcome;
    std::size_t size;  // bytes of code at the buffer's start; 0 on a failure
};

// Encodes the line (without its CR LF); lines of any length are safe.
EncodedLine HuffmanEncodeLine(std::string_view line, const HuffmanCodes& codes, LineCodeBuffer& code);

}  // namespace quendra
