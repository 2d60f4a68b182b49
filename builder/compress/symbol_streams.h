// "分解单双字节": every line of the texts to compress becomes its part of the
// single-byte stream "Byte.txt", its part of the double-byte stream
// "Word.txt" and its switch-marked line, from which the Huffman table tool
// and the encoder work.
//
// Character rule: a byte below 0x80 is a single-byte character; a byte from
// 0x80 up begins a double-byte character together with the byte after it,
// whatever that byte is. A double-byte run is a longest sequence of
// double-byte characters.
#pragma once

#include "file_routines.h"
#include "step.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quendra {

// Stands at every change between single-byte and double-byte text of a
// switch-marked line; the encoder changes codes after it.
inline constexpr char kTableSwitchMarker = 0x02;

// Opens and closes a section of bits that the encoder writes as they stand.
inline constexpr char kLiteralBitMark = 0x01;

// The length of the literal-bit prefix at the start of the line: from a
// 0x01 up to and including the next one; 0 without one. A 0x01 that no
// second one closes makes no prefix: it is a stray control byte.
std::size_t LiteralBitPrefixLength(std::string_view line);

// What one line (without its CR LF) contributes; each call appends.
struct LineStreams {
    std::string singleByte;  // bytes below 0x80, a marker where each run begins
    std::string doubleByte;  // the runs, a marker after each that does not end the line
    std::string marked;      // the prefix, then the line with both markers; no CR LF
};
void SplitSourceLine(std::string_view line, LineStreams& streams);

// Appends the streams of the text `source` in "all" to the two open stream
// files and writes its switch-marked text `markedName`. The text is read
// and written as it is split, so that a book of any size takes little
// memory. A file that cannot be read or created ends the work on this
// source after the file routine's message.
void SplitByteWordStreams(AppState& app, OutputFile& singleByteStream, OutputFile& doubleByteStream,
                          std::string_view source, std::string_view markedName);

// Splits "ZhuKu1.txt", then "Ti1.txt", and runs "hfm.bat" on the streams,
// in place of the code tables of an earlier run; an empty stream gets the
// empty tables of its code. Refused while the dialog's batch file of an
// earlier press still runs.
StepOutcome OnSplitByteStreams(AppState& app);

}  // namespace quendra
