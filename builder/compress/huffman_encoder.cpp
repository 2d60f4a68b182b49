#include "huffman_encoder.h"

#include "decimal_value.h"
#include "symbol_streams.h"

#include <cstring>

namespace quendra {
namespace {

constexpr std::size_t kDoubleByteCode = 256;

// Bits that may be added between two flushes: with fewer than 8 left from
// the last one, the 64-bit word never overflows.
constexpr unsigned kBitsBetweenFlushes = 56;

// Collects bits from the top of a 64-bit word and stores its whole bytes
// with one 8-byte store, so that the bits flow without a branch.
class BitWriter {
public:
    explicit BitWriter(char* begin) : begin_(begin), end_(begin), limit_(begin + kMaxLineCodeBytes) {}

    // `bits` from bit 63 down, nothing below them.
    void Add(std::uint64_t bits, unsigned count) {
        word_ |= bits >> pending_;
        pending_ += count;
    }

    void Flush() {
        std::uint64_t bigEndian = __builtin_bswap64(word_);
        std::memcpy(end_, &bigEndian, sizeof bigEndian);
        unsigned whole = pending_ / 8;
        end_ += whole;
        word_ <<= 8 * whole;
        pending_ %= 8;
    }

    void Put(std::uint64_t bits, unsigned count) {
        Add(bits, count);
        Flush();
    }

    // After a flush: a written bit has completed the last byte that a
    // line's code may have.
    bool Full() const { return end_ >= limit_; }

    // The code's length in bytes, its last byte completed with 0 bits.
    std::size_t Finish() const { return static_cast<std::size_t>(end_ - begin_) + (pending_ + 7) / 8; }

private:
    char* begin_;
    char* end_;
    char* limit_;
    std::uint64_t word_ = 0;  // bits not yet stored whole, from bit 63 down
    unsigned pending_ = 0;    // their number, below 8 after a flush
};

// The four bytes of a number, least significant first, as one bit string
// from bit 63 down.
std::uint64_t LittleEndianBits(std::int32_t value) {
    return std::uint64_t{__builtin_bswap32(static_cast<std::uint32_t>(value))} << 32;
}

constexpr std::uint64_t kOneBit = std::uint64_t{1} << 63;

// Writes the literal section that opens at `i`, up to its closing 0x01 or
// the line's end, and returns where the line goes on.
std::size_t WriteLiteralBits(std::string_view line, std::size_t i, BitWriter& writer) {
    std::size_t end = line.find(kLiteralBitMark, i + 1);
    if (end == std::string_view::npos) end = line.size();
    for (std::size_t j = i + 1; j < end && !writer.Full();) {
        bool one = line[j++] == '1';
        writer.Put(one ? kOneBit : 0, 1);
        if (!one || j == end || line[j] != '[') continue;
        std::size_t close = std::min(line.find(']', j + 1), end);
        std::string_view number = line.substr(j + 1, close - j - 1);
        if (!number.empty() && !writer.Full()) writer.Put(LittleEndianBits(DecimalValue(number)), 32);
        j = close == end ? end : close + 1;
    }
    return end == line.size() ? end : end + 1;
}

// What a byte does to the current code: the table switch marker changes
// it. Taken from the byte, not from its code, so that the next lookup need
// not wait for this one.
constexpr std::array<std::uint16_t, 256> kCodeSwitch = [] {
    std::array<std::uint16_t, 256> codeSwitch{};
    codeSwitch[kTableSwitchMarker] = kDoubleByteCode;
    return codeSwitch;
}();

}  // namespace

std::string_view EncodeFailureText(EncodeOutcome outcome) {
    return outcome == EncodeOutcome::kOverflow ? "code_make_buf flow" : "找不到压缩码";
}

HuffmanCodes::HuffmanCodes(std::span<const EncoderEntry> singleByte, std::span<const EncoderEntry> doubleByte)
    : codesPerWord_(kBitsBetweenFlushes) {
    const std::array<std::span<const EncoderEntry>, 2> tables{singleByte, doubleByte};
    for (std::size_t k = 0; k < tables.size(); ++k) {
        for (const EncoderEntry& entry : tables[k]) {
            std::size_t at = k * kDoubleByteCode + entry.symbol;
            if (lengths_[at] != 0 || entry.length == 0 || entry.length > kMaxEncoderCodeLength) continue;
            bits_[at] = std::uint64_t{entry.code} << (64 - entry.length);
            lengths_[at] = entry.length;
            codesPerWord_ = std::min(codesPerWord_, kBitsBetweenFlushes / entry.length);
        }
        lengths_[k * kDoubleByteCode + static_cast<std::uint8_t>(kLiteralBitMark)] = 0;
    }
}

namespace {

// Codes in groups of K, the word flushed after each group, while the bytes
// have codes and the line has room; returns where it stopped.
template <std::size_t K>
[[gnu::always_inline]] inline std::size_t EncodeGroups(std::span<const std::uint8_t> bytes, std::size_t i,
                                                       const HuffmanCodes& codes, BitWriter& writer,
                                                       std::size_t& current) {
    while (i + K <= bytes.size()) {
        std::size_t k = 0;
        for (; k < K; ++k) {
            unsigned length = codes.Length(current, bytes[i + k]);
            if (length == 0) break;
            writer.Add(codes.Bits(current, bytes[i + k]), length);
            current ^= kCodeSwitch[bytes[i + k]];
        }
        i += k;
        writer.Flush();
        if (k < K || writer.Full()) break;
    }
    return i;
}

}  // namespace

// Built once more for processors with shifts by a register that take one
// step (BMI2); the bits of every code pass through such shifts.
[[gnu::target_clones("arch=x86-64-v3", "default")]]
EncodedLine HuffmanEncodeLine(std::string_view line, const HuffmanCodes& codes, LineCodeBuffer& code) {
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
    BitWriter writer(code.data());
    std::size_t current = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        switch (codes.CodesPerWord()) {
        case 2: i = EncodeGroups<2>(bytes, i, codes, writer, current); break;
        case 3: i = EncodeGroups<3>(bytes, i, codes, writer, current); break;
        case 4: i = EncodeGroups<4>(bytes, i, codes, writer, current); break;
        case 5: i = EncodeGroups<5>(bytes, i, codes, writer, current); break;
        default: i = EncodeGroups<6>(bytes, i, codes, writer, current); break;
        }
        if (writer.Full()) return {EncodeOutcome::kOverflow, 0};
        if (i == bytes.size()) break;
        // One byte: one of the last few, a literal section or a byte without a code.
        if (unsigned length = codes.Length(current, bytes[i]); length != 0) {
            writer.Put(codes.Bits(current, bytes[i]), length);
            current ^= kCodeSwitch[bytes[i]];
            ++i;
        } else if (bytes[i] == kLiteralBitMark) {
            i = WriteLiteralBits(line, i, writer);
        } else {
            return {EncodeOutcome::kNoCode, 0};
        }
        if (writer.Full()) return {EncodeOutcome::kOverflow, 0};
    }
    return {EncodeOutcome::kEncoded, writer.Finish()};
}

}  // namespace quendra
