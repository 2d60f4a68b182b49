/*
 * Turns workbook cells into fields of TAB-separated texts and checks those fields. A number
 * becomes its whole part in full decimal, text stays as stored, and other kinds become empty.
 * Separate helpers report a field that would break its line, strip control bytes and name columns
 * by letters; no state is shared.
 */
#include "cell_rendering.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace quendra {
namespace {

// Whole numbers are written in full, beyond the 32-bit range as well: a
// long video ID stays the number the editor typed, where a 32-bit
// conversion would write a different one.
std::string RenderNumber(double value) {
    if (!std::isfinite(value)) return {};
    double whole = std::trunc(value);
    if (whole == 0) return "0";  // no "-0" for -0.4
    std::array<char, 400> digits{};  // the largest double has 309 digits
    // Fixed format with precision 0 writes every digit of the whole value, so 1e20 gives
    // "100000000000000000000".
    auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), whole,
                                      std::chars_format::fixed, 0);
    // A conversion error gives an empty field, just as a value that is not finite does.
    if (error != std::errc{}) return {};
    return {digits.data(), end};
}

}  // namespace

std::string RenderCell(const CellValue& cell) {
    switch (cell.kind) {
        case CellValue::Kind::kText: return cell.text;
        case CellValue::Kind::kNumber: return RenderNumber(cell.number);
        case CellValue::Kind::kEmpty:
        case CellValue::Kind::kOther: break;
    }
    return {};
}

std::string RenderCellEmptyAsZero(const CellValue& cell) {
    return cell.kind == CellValue::Kind::kEmpty ? "0" : RenderCell(cell);
}

std::optional<std::string> FieldFault(std::string_view field, std::optional<std::size_t> maxBytes) {
    if (field.find('\t') != std::string_view::npos) return "holds a TAB";
    if (field.find("\r\n") != std::string_view::npos) return "holds a line break (CR LF)";
    // With maxBytes 4095, a 4096-byte field reports "holds 4096 bytes or more".
    if (maxBytes && field.size() > *maxBytes) return "holds " + std::to_string(*maxBytes + 1) + " bytes or more";
    return std::nullopt;
}

std::string DropControlBytes(std::string& field) {
    std::string dropped;
    std::erase_if(field, [&dropped](char c) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 || c == '\t' || c == '\r' || c == '\n') return false;
        char shown[8];
        std::snprintf(shown, sizeof shown, "\\x%02X", byte);
        if (dropped.find(shown) == std::string::npos) dropped += (dropped.empty() ? "" : ", ") + std::string(shown);
        return true;
    });
    return dropped;
}

std::string ColumnLetters(int column) {
    std::string letters;
    // Base 26 with no zero digit: 52 gives (51 % 26) = 25, which is 'Z', then (51 / 26) = 1, which
    // is 'A', so "AZ". A column of 0 or below gives "".
    for (; column > 0; column = (column - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
    }
    return letters;
}

}  // namespace quendra
