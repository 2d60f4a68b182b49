// The media store "other.dat": records appended back to back, each found by
// the offset of its type byte. A record is the type byte, a 32-bit length L
// of what follows, the title and a NUL, then the content by the type's rule
// (MediaContentOf). Every record is whole, also for a file that could not be
// read, so that the store can be walked record by record.
#pragma once

#include "step_state.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quendra {

// 0x11, the record's offset in decimal, 0x11: a record named in a text.
std::string MediaReference(std::uint32_t recordOffset);

// Where the next record begins.
std::uint32_t MediaStorePosition(const StepState& state);

// Writes L, the title (state.recordTitle) and the content of a record whose
// type byte is already in the store, and sets state.recordLen. Bytes of a
// scrambled type are scrambled in place.
void WriteMediaContent(StepState& state, std::uint8_t type, std::span<char> bytes, std::string_view path,
                       std::uint32_t recordOffset);

// The rest of a record whose file could not be read: L covers the title and
// its NUL alone, scrambled as for an empty file of the type.
void WriteTitleOnlyContent(StepState& state, std::uint8_t type, std::uint32_t recordOffset);

// Each appends one record. The cover picture, by its full path:
void PackMediaFile(StepState& state, std::string_view path);
// A file named in a marked-up document, relative to state.mediaDir:
void PackDocumentMedia(StepState& state, std::string_view name);
// A file named in a figure block, relative to the folder "图形计算" there:
void PackFigureMedia(StepState& state, std::string_view name);

}  // namespace quendra
