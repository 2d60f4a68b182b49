// "获取双解压表": the encoder tables "hfmbyte.txt" and "hfmword.txt", the
// builder's own form of the code tables "byte.cod" and "word.cod" that the
// Huffman table tool writes.
//
// An encoder table (binary despite its name, little-endian) for a greatest
// code length G from 1 to 24: G + 1 slots of 16 bits, slot L holding the
// file offset of the group of codes of length L (0 for none, slot 0 always
// 0); then the groups in ascending length: a count byte n, then n records
// of 4 bytes, the code's L bits packed most significant first into 3 bytes
// and the byte value it encodes.
#pragma once

#include "step.h"
#include "table_batch_file.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendra {

// The 3 code bytes of an encoder record hold codes of at most this length.
inline constexpr int kMaxEncoderCodeLength = 24;

struct EncoderEntry {
    std::uint32_t code = 0;   // its `length` bits, in the low bits
    std::uint8_t length = 0;  // in bits, 1 to kMaxEncoderCodeLength
    std::uint8_t symbol = 0;  // the byte value it encodes

    friend bool operator==(const EncoderEntry&, const EncoderEntry&) = default;
};

struct FormattedEncoderTable {
    std::string bytes;
    // The first row (from 1) left out: without a TAB, with no code or one of
    // more than 24 bits, or a 256th code of one length. 0 when none was.
    std::size_t firstBadRow = 0;
};

// The encoder table of a text table: value TAB count TAB code bits per row,
// CR LF, rows grouped by ascending length. Within a length the codes keep
// the order of their rows.
FormattedEncoderTable FormatEncoderTable(std::string_view textTable);

// The codes of an encoder table in file order: ascending length, then as
// the group lists them. Nothing when the table is damaged (a group outside
// the file or inside the header, a length beyond 24); none from an empty
// file or a table without codes.
std::optional<std::vector<EncoderEntry>> ReadEncoderEntries(std::string_view table);

// Writes the encoder table of `tables` from its text table in "all". A text
// table that cannot be read leaves it empty; a row that it cannot hold is
// left out and reported, as its byte cannot be encoded.
void BuildEncoderTable(AppState& app, const StreamTables& tables);

// The codes of the encoder table `name` in "all"; none, after a message,
// when it cannot be read or is damaged.
std::vector<EncoderEntry> LoadEncoderTable(AppState& app, std::string_view name);

// "byte.cod" and "word.cod"; "Get Hfm Code Tab OK" in every case, but
// when refused while the dialog's batch file still writes them.
StepOutcome OnBuildEncoderTables(AppState& app);

}  // namespace quendra
