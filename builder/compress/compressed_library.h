// "压缩题库" and "压缩主库": a source text in "all" becomes a compressed
// library of records (see zip_record.h) with its index, one 3-byte offset
// per record, and its address list, one decimal offset and CR LF per
// record. Entry k of both belongs to record k.
#pragma once

#include "step.h"

#include <string_view>

namespace quendra {

enum class LibraryType {
    kQuestions = 1,    // every line is encoded whole
    kMainLibrary = 2,  // library lines, records by kind; questions through "Ti.addr"
};

struct LibraryFiles {
    std::string_view source;
    std::string_view compressed;
    std::string_view index;
    std::string_view addresses;
};

// Removes the three outputs of an earlier run first, then encodes with the
// tables "hfmbyte.txt" and "hfmword.txt" (one that cannot be read has no
// codes). A line that cannot be encoded keeps its record, with the count
// 0, and is reported as left out, naming the file and the line; a text too
// long names instead its place in the book, where the format step recorded
// one (text_places.h). A question number that "Ti.addr" lacks is left out
// of its record and reported so too. A record of the main library from 16 MiB on, which its index
// cannot hold, ends it: it is reported as left out, with the place in the
// book from which the texts did not fit (the book must be split), the
// index is removed and the result is false. False too when a file cannot be read, created,
// written or removed.
[[nodiscard]] bool CompressLibrary(AppState& app, const LibraryFiles& files, LibraryType type);

// "Ti1_unzip.txt" into "Ti.zip", "Ti.ind", "Ti.addr"; "OK" unless a file
// fails.
StepOutcome OnCompressQuestions(AppState& app);

// "main.txt" into "main.zip", "main.ind", "main.addr"; "OK" unless the
// library outgrows its index or a file fails.
StepOutcome OnCompressMain(AppState& app);

}  // namespace quendra
