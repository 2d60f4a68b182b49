// The structure of a marked-up document: keywords between two equal markers
// ("$$" sections and the document title, "##" question fields, headings and
// question sets, "&%" the exam paper's score and time), and the paragraphs
// between them, which each keyword's state routes into a menu title, a text
// page, a question field or the paper's heading.
#pragma once

#include "formatter_state.h"
#include "step_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quendra {

enum class StructureMarker : std::uint8_t { kSection = 1, kQuestion = 2, kPaper = 3 };

// The marker that opens and closes a keyword, by kind.
inline constexpr std::array<std::string_view, 3> kStructureMarkerTable{"$$", "##", "&%"};

// The marker that opens a keyword at `position`: "$$", "##" or "&%".
std::optional<StructureMarker> StructureMarkerAt(std::string_view text, std::size_t position);

// Routes the paragraph, which is not empty, and empties it.
void FlushParagraph(StepState& step, FormatterState& formatter);

// Handles the keyword whose opening marker stands at `position` and returns
// where the scan goes on.
std::size_t HandleStructureMarker(StepState& step, FormatterState& formatter, std::string_view text,
                                  std::size_t position, StructureMarker kind);

// Finishes the exam paper's heading, if it still awaits its score and time,
// as it stands (type 0x90), with a message.
void FinishExamHeading(StepState& step, FormatterState& formatter);

struct MarkedText {
    std::string text;
    std::size_t next;  // after the closing marker
};

// The text from `start`, a character at a time, up to the next `marker`
// that begins a character, which the caller has found:
// a '<' goes to the tag parser, a CR ends the text with the message
// `crTail` and the rest up to the marker is left out (its line ends count).
// The message counts only when that rest holds more than line ends and
// blanks.
MarkedText CollectMarkedText(StepState& step, FormatterState& formatter, std::string_view text, std::size_t start,
                             std::string_view marker, std::string_view crTail);

}  // namespace quendra
