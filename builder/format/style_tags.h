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
#include <string>
#include <string_view>

namespace quendra {

// The tag names that are recognised, compared exactly.
inline constexpr std::array<std::string_view, 4> kTagNameTable{"font", "/font", "src", "/src"};

// Appends the closing tags of the active styles; the styles stay active.
void CloseStyleTags(FormatterState& formatter);

// Appends the opening tags of the active styles.
void ReopenStyleTags(FormatterState& formatter);

// Takes the paragraph out for a line of its own: without its trailing CR and
// blank bytes, with the closing tags of the styles whose opening tags it
// holds, and with CR alone for each CR LF (a pair run keeps them), which
// would end the line early. The paragraph is left empty.
std::string EndParagraph(FormatterState& formatter);

// The file name of a "src" tag whose name ends at `nameEnd`: from one byte
// after the name (its '>') up to "</src>", and where the scan goes on after
// "</src>". Nothing for a tag without "</src>".
struct SourceTag {
    std::string_view fileName;
    std::size_t next;
};
std::optional<SourceTag> ReadSourceTag(std::string_view text, std::size_t nameEnd);

// What a dialect of the markup does with a tag where the dialects differ;
// the font tag's attributes are read alike.
struct TagDialect {
    // "</font>": closes what the text holds of the styles and ends them.
    void (*endFont)(StepState& step, FormatterState& formatter);
    // "src" whose name ends at `nameEnd`: where the scan goes on, or nothing
    // for a tag without "</src>".
    std::optional<std::size_t> (*source)(StepState& step, FormatterState& formatter, std::string_view text,
                                         std::size_t nameEnd);
    // Whether the '<' and name of a tag not recognised go into the text.
    bool (*keepsOtherTag)(const FormatterState& formatter);
};

// Handles the tag whose '<' stands at `position` by the dialect and returns
// where the scan goes on. A tag that is not recognised, or a "font" or "src"
// tag that lacks its '>' or "</src>", reaches the scan as text.
std::size_t ParseTag(StepState& step, FormatterState& formatter, std::string_view text, std::size_t position,
                     const TagDialect& dialect);

// The tag in a marked-up document: "</font>" closes the styles whenever the
// paragraph holds text, a "src" file is packed from the document folder,
// and every other tag passes into the paragraph.
std::size_t ParseMarkupTag(StepState& step, FormatterState& formatter, std::string_view text, std::size_t position);

}  // namespace quendra
