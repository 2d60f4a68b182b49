#include "compress_test_support.h"

#include "huffman_tables.h"
#include "huffman_test_support.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace quendra::testing {
namespace {

// A random number from 0 to n - 1.
unsigned Below(std::mt19937& random, unsigned n) { return static_cast<unsigned>(random() % n); }

std::string RandomNumbers(std::mt19937& random, int count, int limit) {
    std::string line;
    for (int k = 0; k < count; ++k) line += "\t" + std::to_string(Below(random, static_cast<unsigned>(limit)));
    return line;
}

// Kinds 2 to 5 between the text lines, as a book has them.
std::string NumbersLine(std::mt19937& random, int questionCount) {
    switch (Below(random, 4)) {
    case 0: return "2" + RandomNumbers(random, 1 + static_cast<int>(Below(random, 4)), 1 << 24);
    case 1: return "3" + RandomNumbers(random, 1 + static_cast<int>(Below(random, 8)), questionCount);
    case 2: return "4" + RandomNumbers(random, 2 * (1 + static_cast<int>(Below(random, 3))), 1 << 24);
    default: return "5" + RandomNumbers(random, 2, 5000);
    }
}

}  // namespace

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) bytes += static_cast<char>(value);
    return bytes;
}

std::string RandomGbkText(std::mt19937& random, std::size_t length) {
    static constexpr std::string_view kAscii = "abcdefghijklmnopqrstuvwxyz    ,.;:!?()0123456789ABCXYZ<>/=+-";
    std::string text;
    while (text.size() < length) {
        unsigned roll = Below(random, 100);
        if (roll < 55) {
            // A few common characters, a long tail of rare ones.
            unsigned lead = roll < 40 ? 0xB0 + Below(random, 8) : 0x81 + Below(random, 0x7E);
            text += static_cast<char>(lead);
            text += static_cast<char>(0x40 + Below(random, 0xBF));
        } else if (roll < 99) {
            text += kAscii[Below(random, kAscii.size())];
        } else {
            // A line break inside a paragraph; a text never ends in one.
            text += '\r';
            text += kAscii[Below(random, kAscii.size())];
        }
    }
    return text;
}

GeneratedBook GenerateBook(std::uint32_t seed, std::size_t textBytes) {
    std::mt19937 random(seed);
    GeneratedBook book;
    int questionCount = 0;
    while (book.questions.size() < textBytes / 4) {
        book.questions += std::to_string(Below(random, 1003)) + "\t" + std::to_string(Below(random, 100000));
        for (int field = 2; field < 7; ++field) book.questions += "\t" + RandomGbkText(random, Below(random, 120));
        book.questions += "\r\n";
        ++questionCount;
    }
    while (book.library.size() < textBytes - textBytes / 4) {
        book.library += Below(random, 3) == 0 ? NumbersLine(random, questionCount)
                                              : "1\t" + RandomGbkText(random, 20 + Below(random, 900));
        book.library += "\r\n";
    }
    return book;
}

std::string SkewedLibrary() {
    // The 0x02 before its one double-byte run, 'A' to 'F', the 0x0A that
    // closes each of its 21 lines, 'G' to 'X'.
    std::string text;
    std::size_t previous = 1;  // the 0x02
    std::size_t count = 1;
    char symbol = 'A';
    for (int k = 2; k <= 26; ++k) {
        if (k != 8) text.append(count, symbol++);  // the eighth count, 21, is the 0x0A's
        previous = std::exchange(count, previous + count);
    }
    std::string library = "1\t\xC4\xE3\r\n";
    std::size_t lineSize = (text.size() + 19) / 20;
    for (std::size_t at = 0; at < text.size(); at += lineSize) library += "1\t" + text.substr(at, lineSize) + "\r\n";
    return library;
}

std::string TextTableOf(std::string_view stream) {
    std::array<std::uint32_t, 256> byteCounts{};
    for (char byte : stream) ++byteCounts[static_cast<std::uint8_t>(byte)];
    std::map<int, std::uint32_t> counts;
    for (int value = 0; value < 256; ++value) {
        if (byteCounts[value] != 0) counts[value] = byteCounts[value];
    }
    if (counts.empty()) return {};
    pembra::testing::BuiltCode code = pembra::testing::BuildFromCounts(counts);
    if (code.greatestLength > kMaxEncoderCodeLength) throw std::runtime_error("code longer than 24 bits");
    return pembra::FormatTextTable(code.entries, code.greatestLength);
}

std::vector<EncoderEntry> EncoderEntriesOf(std::string_view stream) {
    return ReadEncoderEntries(FormatEncoderTable(TextTableOf(stream)).bytes).value();
}

}  // namespace quendra::testing
