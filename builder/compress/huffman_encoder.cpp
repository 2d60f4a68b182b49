#include "huffman_encoder.h"

#include "decimal_value.h"
#include "symbol_streams.h"

namespace quendra {
namespace {

constexpr std::uint64_t kMaxLineCodeBits = 8 * kMaxLineCodeBytes;

// Collects bits in a 64-bit buffer and appends them to the code 32 at a
// time. Put() is false once the code has reached its limit.
class BitWriter {
public:
    explicit BitWriter(std::string& code) : code_(code), start_(code.size()) {}

    // At most 32 bits, in the low bits of `bits`, nothing above them.
    bool Put(std::uint32_t bits, unsigned count) {
        buffer_ = buffer_ << count | bits;
        pending_ += count;
        if (pending_ < 32) return true;
        pending_ -= 32;
        auto word = static_cast<std::uint32_t>(buffer_ >> pending_);
        const char bytes[4] = {static_cast<char>(word >> 24), static_cast<char>(word >> 16),
                               static_cast<char>(word >> 8), static_cast<char>(word)};
        code_.append(bytes, 4);
        return code_.size() - start_ < kMaxLineCodeBytes;
    }

    std::uint64_t BitCount() const { return 8 * std::uint64_t{code_.size() - start_} + pending_; }

    // Writes the last bits, the rest of their last byte 0.
    void Finish() {
        auto bits = static_cast<std::uint32_t>(buffer_ << (32 - pending_));
        for (unsigned written = 0; written < pending_; written += 8, bits <<= 8) {
            code_ += static_cast<char>(bits >> 24);
        }
        pending_ = 0;
    }

    void Discard() { code_.resize(start_); }

private:
    std::string& code_;
    std::size_t start_;
    std::uint64_t buffer_ = 0;
    unsigned pending_ = 0;  // bits in the buffer not yet appended, below 32
};

// The four bytes of a number, least significant first, as one bit string.
std::uint32_t LittleEndianBits(std::uint32_t value) {
    return value >> 24 | (value >> 8 & 0xFF00) | (value << 8 & 0xFF0000) | value << 24;
}

// Writes the literal section that opens at `i` and returns where the line
// goes on; npos once the code has reached its limit.
std::size_t WriteLiteralBits(std::string_view line, std::size_t i, BitWriter& writer) {
    std::size_t end = line.find(kLiteralBitMark, i + 1);
    if (end == std::string_view::npos) end = line.size();
    bool fits = true;
    for (std::size_t j = i + 1; j < end && fits;) {
        bool one = line[j++] == '1';
        fits = writer.Put(one ? 1 : 0, 1);
        if (!one || j == end || line[j] != '[') continue;
        std::size_t close = std::min(line.find(']', j + 1), end);
        std::string_view number = line.substr(j + 1, close - j - 1);
        if (!number.empty() && fits) {
            fits = writer.Put(LittleEndianBits(static_cast<std::uint32_t>(DecimalValue(number))), 32);
        }
        j = close == end ? end : close + 1;
    }
    if (!fits) return std::string_view::npos;
    return end == line.size() ? end : end + 1;
}

EncodeOutcome Fail(BitWriter& writer, EncodeOutcome outcome) {
    // The code reached its limit before the byte that has none.
    if (writer.BitCount() >= kMaxLineCodeBits) outcome = EncodeOutcome::kOverflow;
    writer.Discard();
    return outcome;
}

}  // namespace

std::string_view EncodeFailureText(EncodeOutcome outcome) {
    return outcome == EncodeOutcome::kOverflow ? "code_make_buf flow" : "找不到压缩码";
}

HuffmanCodes::HuffmanCodes(std::span<const EncoderEntry> singleByte, std::span<const EncoderEntry> doubleByte) {
    const std::array<std::span<const EncoderEntry>, 2> tables{singleByte, doubleByte};
    for (std::size_t k = 0; k < tables.size(); ++k) {
        for (const EncoderEntry& entry : tables[k]) {
            SymbolCode& code = maps[k][entry.symbol];
            if (code.length != 0 || entry.length == 0) continue;
            code = {entry.code, entry.length, entry.symbol == kTableSwitchMarker ? std::uint8_t{1} : std::uint8_t{0}};
        }
        maps[k][static_cast<std::uint8_t>(kLiteralBitMark)] = {};
    }
}

EncodeOutcome HuffmanEncodeLine(std::string_view line, const HuffmanCodes& codes, std::string& code) {
    BitWriter writer(code);
    unsigned current = 0;
    for (std::size_t i = 0; i < line.size();) {
        auto byte = static_cast<std::uint8_t>(line[i]);
        const HuffmanCodes::SymbolCode& symbol = codes.maps[current][byte];
        if (symbol.length != 0) {
            if (!writer.Put(symbol.bits, symbol.length)) return Fail(writer, EncodeOutcome::kOverflow);
            current ^= symbol.switchesCode;
            ++i;
        } else if (line[i] == kLiteralBitMark) {
            i = WriteLiteralBits(line, i, writer);
            if (i == std::string_view::npos) return Fail(writer, EncodeOutcome::kOverflow);
        } else {
            return Fail(writer, EncodeOutcome::kNoCode);
        }
    }
    if (writer.BitCount() >= kMaxLineCodeBits) return Fail(writer, EncodeOutcome::kOverflow);
    writer.Finish();
    return EncodeOutcome::kEncoded;
}

}  // namespace quendra
