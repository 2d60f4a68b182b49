// The media of a knowledge file: file references ("##" name "##") and the
// tags of its text. A record's offset is taken before anything is written;
// the file is step.mediaDir + name (the folder ends with '\'), and a file
// that cannot be read leaves a record of its title alone, so the offset in
// the text still names a whole record.
#pragma once

#include "formatter_state.h"
#include "step_state.h"

#include <cstddef>
#include <string_view>

namespace quendra {

// The reference whose opening "##" stands at `position`; returns where the
// scan goes on. A dms file opens a section (and is referenced in the text),
// an avi file is listed among the videos and ends the section, an mp3 file
// is referenced inside a section; other names are passed over. The name
// keeps its '/'.
std::size_t PackKnowledgeFileRef(StepState& step, FormatterState& formatter, std::string_view text,
                                 std::size_t position);

// The tag whose '<' stands at `position`, read as the document formatter
// reads it, except that outside any section an unknown tag is dropped and
// a "src" tag packs nothing; a "src" name matching no media type is packed
// plain with the type 0xFF after a message. Returns where the scan goes on.
std::size_t ParseKnowledgeTag(StepState& step, FormatterState& formatter, std::string_view text,
                              std::size_t position);

}  // namespace quendra
