/*
 * Formats a built canonical code as its text table or its binary table and writes either to a file
 * in one call. Both formats walk the lengths from 1 to the greatest and, within a length, the byte
 * values in ascending order, the order in which AssignCanonicalCodes hands out codes, so rows and
 * symbols come in code order within each length. The binary format reserves all length records
 * first and fills each record's offset with the table's size just before appending that length's
 * symbols.
 */
#include "huffman_tables.h"

#include <cstdio>

namespace quendra::pembra {
namespace {

constexpr int kLengthRecordSize = 6;

// Least significant byte first; the bytes must already exist, so the caller sizes the vector
// beforehand.
void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void AppendTextRow(std::string& table, int value, const SymbolEntry& entry) {
    table += std::to_string(value) + '\t' + std::to_string(entry.count) + '\t';
    // Prints exactly codeLength digits, leading zeros included, so code 1 of length 3 is 001.
    for (int bit = entry.codeLength - 1; bit >= 0; --bit) table += ((entry.code >> bit) & 1u) != 0 ? '1' : '0';
    table += "\r\n";
}

bool WriteWholeFile(const std::string& path, const void* bytes, std::size_t size, std::ostream& out) {
    // "wb+" creates the file or truncates it.
    std::FILE* file = std::fopen(path.c_str(), "wb+");
    if (file == nullptr) {
        out << "file not exit: " << path << " \n";
        return false;
    }
    const bool written = std::fwrite(bytes, 1, size, file) == size;
    // The file is closed even after a short write; fclose flushes buffered bytes, so its failure
    // also counts as a failed write.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        out << "cannot write " << path << " \n";
        return false;
    }
    return true;
}

}  // namespace

std::string FormatTextTable(const SymbolTable& entries, int greatestLength) {
    std::string table;
    for (int length = 1; length <= greatestLength; ++length) {
        for (int value = 0; value < kSymbolCount; ++value) {
            const SymbolEntry& entry = entries[value];
            if (entry.count != 0 && entry.codeLength == length) AppendTextRow(table, value, entry);
        }
    }
    return table;
}

std::vector<std::uint8_t> FormatBinTable(const SymbolTable& entries, const LengthStats& stats,
                                         int greatestLength) {
    // The records come first, so the first symbol sits at 6 × greatestLength; for the five-byte
    // example that is 12.
    const std::size_t headerSize = static_cast<std::size_t>(kLengthRecordSize) * greatestLength;
    std::vector<std::uint8_t> table(headerSize, 0);
    for (int length = 1; length <= greatestLength; ++length) {
        const std::size_t record = static_cast<std::size_t>(kLengthRecordSize) * (length - 1);
        PutLittleEndian(table, record, stats[length - 1].firstCode, 4);
        const bool hasCodes = stats[length - 1].codeCount > 0;
        // Before this length's symbols are appended, table.size() is where they begin; a length
        // with no codes gets 0. The 16-bit field holds it, since at most 6 × 32 + 256 = 448 bytes
        // are ever written.
        PutLittleEndian(table, record + 4, hasCodes ? static_cast<std::uint32_t>(table.size()) : 0u, 2);
        for (int value = 0; value < kSymbolCount; ++value) {
            const SymbolEntry& entry = entries[value];
            if (entry.count != 0 && entry.codeLength == length) table.push_back(static_cast<std::uint8_t>(value));
        }
    }
    return table;
}

bool WriteTextTable(const std::string& path, const SymbolTable& entries, int greatestLength,
                    std::ostream& out) {
    const std::string table = FormatTextTable(entries, greatestLength);
    // Both tables go through the same writer, so both report failures the same way.
    return WriteWholeFile(path, table.data(), table.size(), out);
}

bool WriteBinTable(const std::string& path, const SymbolTable& entries, const LengthStats& stats,
                   int greatestLength, std::ostream& out) {
    const std::vector<std::uint8_t> table = FormatBinTable(entries, stats, greatestLength);
    return WriteWholeFile(path, table.data(), table.size(), out);
}

}  // namespace quendra::pembra
