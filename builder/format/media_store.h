// The media store "other.dat": records appended back to back, each found by
// the offset of its type byte. A record is the type byte, a 32-bit length L
// of what follows, the title and a NUL, then the content by a content rule,
// usually its type's (MediaContentOf). Every record is whole, also for a
// file that could not be read or is too long for L, so that the store can
// be walked record by record. Media go in block by block, never whole.
#pragma once

#include "block_source.h"
#include "media_types.h"
#include "step_state.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quendra {

// The running-position scramble of the scrambling library.
using ScrambleFunction = void (*)(std::uint32_t position, std::uint8_t key, std::uint8_t* data,
                                  std::uint32_t length);

// How the bytes after a record's length field are written.
struct ContentRule {
    MediaContent content;
    ScrambleFunction scramble;  // for MediaContent::kScrambled
};

// The rule of the type: scrambled ones through EncodeVoiceData.
ContentRule ContentRuleOf(std::uint8_t type);

// 0x11, the record's offset in decimal, 0x11: a record named in a text.
std::string MediaReference(std::uint32_t recordOffset);

// Where the next record begins.
std::uint32_t MediaStorePosition(const StepState& state);

// Whether a record of `recordSize` bytes still fits the store: the package
// addresses the store's bytes with 32 bits, so the store stays below
// 4 GiB. The first record that does not is reported, counted and naming
// `what` (as a message shows it); from then on the store takes no record
// (state.mediaStoreFull) and the step ends.
bool StoreTakesRecord(StepState& state, std::uint64_t recordSize, std::string_view what);

// Whether `mediaSize` bytes fit a record with a title of `titleLength`
// bytes: the media with the record's own bytes (length field, title, NUL
// and, for an entry, its head and random block) stays under 4 GiB, so that
// no 32-bit length wraps.
bool FitsMediaRecord(std::uint64_t mediaSize, std::size_t titleLength, MediaContent content);

// Writes L, the title (state.recordTitle) and the media of a record whose
// type byte is already in the store, by the rule, and sets state.recordLen.
// Media too long for the record is refused with " the file is too big! %s"
// naming the path, and only the title is written; false then.
bool WriteMediaContent(StepState& state, const ContentRule& rule, BlockSource media, std::string_view path,
                       std::uint32_t recordOffset);

// Appends the record of the file at `path` (its '/' already '\'), titled
// state.recordTitle: the type byte, L, the title and the file by the rule.
// The file is one that the book names below state.sheetDir, `place` says
// where (see book_files.h). A file that is refused, cannot be read or is
// too long is reported, followed by "打开文件失败!", and leaves a record of
// its title alone; false then, and when the store takes no more.
bool AppendMediaRecord(StepState& state, std::uint8_t type, const ContentRule& rule, std::string_view path,
                       std::string_view place);
// The same for the file at `path` that the caller has opened already.
bool AppendMediaRecord(StepState& state, std::uint8_t type, const ContentRule& rule, std::string_view path,
                       InputFile& file);

// Each appends one record. The cover picture, by its full path (the
// editor's own choice, which may lie anywhere; see OpenEditorsFile); a
// cover that cannot be opened gets no record. True when a record was
// appended:
bool PackMediaFile(StepState& state, std::string_view path);
// A file named in a marked-up document, relative to state.mediaDir; `place`
// says where the name stands (a document's line):
void PackDocumentMedia(StepState& state, std::string_view name, std::string_view place);
// A file named in a figure block, relative to the folder "图形计算" there:
void PackFigureMedia(StepState& state, std::string_view name, std::string_view place);

}  // namespace quendra
