// "hfm.bat", which the editor keeps in the working folder: a /bin/sh script
// that runs the Huffman table tool on the two symbol streams, writing
// "byte.cod" and "hfmbyte.bin" from "Byte.txt" and "word.cod" and
// "hfmword.bin" from "Word.txt", all in "all".
#pragma once

#include "app_state.h"
#include "intermediate_files.h"

#include <array>
#include <string>
#include <string_view>

namespace quendra {

// A symbol stream, the code tables that "hfm.bat" writes from it and the
// encoder table that "获取双解压表" makes of its text table.
struct StreamTables {
    std::string_view stream;
    std::string_view textTable;
    std::string_view binTable;
    std::string_view encoderTable;
};
inline constexpr StreamTables kSingleByteTables{"Byte.txt", "byte.cod", kSingleByteCodeTableFile,
                                                kSingleByteEncoderTableFile};
inline constexpr StreamTables kDoubleByteTables{"Word.txt", "word.cod", kDoubleByteCodeTableFile,
                                                kDoubleByteEncoderTableFile};

// Removes the code tables and encoder tables of an earlier run, so that a
// table that this run does not write is missing rather than another
// book's. False, after a message, when one cannot be removed.
[[nodiscard]] bool RemoveCodeTables(AppState& app);

// The table tool writes no table for an empty stream: its code has no
// symbols, and its tables are empty files. False after the file
// routine's message when one cannot be created.
[[nodiscard]] bool WriteEmptyCodeTables(AppState& app, const StreamTables& tables);

// The table tool that belongs to the program at `programPath` (a host
// path): "pembra" in the same folder, as installed, else in the build
// tree's "../../hufftable". Empty when neither is there.
std::string PembraBeside(std::string_view programPath);

// Runs "hfm.bat" with /bin/sh in the working folder, with QUENDRA_PEMBRA
// naming the table tool beside this program when there is one. The command
// line waits for it; the dialog starts it in its window and goes on, as the
// editor watches it there. False, after a message, when it is missing,
// cannot be started or, waited for, ends with a status other than 0.
[[nodiscard]] bool RunTableBatchFile(AppState& app);

}  // namespace quendra
