// Inline markup of the marked-up documents: the style tag "font" and its
// end "</font>", and the media tag "src" … "</src>". Styles become the small
// set of tags the device reads ("<b>", "<i>", "<sub>", "<sup>" and a colour
// "<font color=…>"), closed at the end of every paragraph and opened again
// before the next byte of ordinary text.
#pragma once

#include "formatter_state.h"
#include "step_state.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace quendra {

// The tag names that are recognised, compared exactly.
inline constexpr std::array<std::string_view, 4> kTagNameTable{"font", "/font", "src", "/src"};

// Appends the closing tags of the active styles; the styles stay active.
void CloseStyleTags(FormatterState& formatter);

// Appends the opening tags of the active styles.
void ReopenStyleTags(FormatterState& formatter);

// Where the name of the tag whose '<' stands at `position` ends: after at
// most 11 letters and '/'; a longer name is not recognised.
std::size_t TagNameEnd(std::string_view text, std::size_t position);

// The font tag whose name ends at `nameEnd`: its attributes switch styles on
// (a colour that is not hex digits is taken after a message). Returns where
// the scan goes on, after its '>', or nothing for a tag without '>'.
std::optional<std::size_t> ParseFontTag(StepState& step, FormatterState& formatter, std::string_view text,
                                        std::size_t nameEnd);

// The file name of a "src" tag whose name ends at `nameEnd`: from one byte
// after the name (its '>') up to "</src>", and where the scan goes on after
// "</src>". Nothing for a tag without "</src>".
struct SourceTag {
    std::string_view fileName;
    std::size_t next;
};
std::optional<SourceTag> ReadSourceTag(std::string_view text, std::size_t nameEnd);

// Handles the tag whose '<' stands at `position` and returns where the scan
// goes on. A tag that is not recognised, or a "font" or "src" tag that lacks
// its '>' or "</src>", passes into the paragraph as text.
std::size_t ParseMarkupTag(StepState& step, FormatterState& formatter, std::string_view text, std::size_t position);

}  // namespace quendra
