// The two forms of a canonical code that the tool writes: the text table the
// builder reads for its encoder, and the binary table a decoder needs.
#pragma once

#include "huffman_code.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace quendra::pembra {

// One row per present value, by length then byte value:
// value TAB count TAB code bits (most significant first) CR LF.
std::string FormatTextTable(const SymbolTable& entries, int greatestLength);

// greatestLength records of 6 bytes (first code, 32-bit; offset of the first
// symbol of that length, 16-bit, 0 when none), then the symbols in code order.
// greatestLength must not exceed kMaxCodeLength.
std::vector<std::uint8_t> FormatBinTable(const SymbolTable& entries, const LengthStats& stats,
                                         int greatestLength);

// Each creates (or empties) its file and writes the table. A file that cannot
// be created gives "file not exit:" with its path on `out`, a failed write
// "cannot write"; the result tells whether the table was written whole.
bool WriteTextTable(const std::string& path, const SymbolTable& entries, int greatestLength,
                    std::ostream& out);
bool WriteBinTable(const std::string& path, const SymbolTable& entries, const LengthStats& stats,
                   int greatestLength, std::ostream& out);

}  // namespace quendra::pembra
