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
#include <string>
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

// The two codes as direct maps from byte to code. Where a table lists a
// byte twice, its first code counts, as a search of the table would find.
struct HuffmanCodes {
    struct SymbolCode {
        std::uint32_t bits = 0;
        std::uint8_t length = 0;  // 0: no code, or 0x01, which opens literal bits
        std::uint8_t switchesCode = 0;  // 1 for the table switch marker
    };
    using CodeMap = std::array<SymbolCode, 256>;

    HuffmanCodes(std::span<const EncoderEntry> singleByte, std::span<const EncoderEntry> doubleByte);

    std::array<CodeMap, 2> maps;  // the single-byte code, the double-byte code
};

// Appends the code of the line (without its CR LF) to `code`, which the
// caller does not need to clear or zero. On a failure `code` is left as it
// was. Lines of any length are safe.
EncodeOutcome HuffmanEncodeLine(std::string_view line, const HuffmanCodes& codes, std::string& code);

}  // namespace quendra
