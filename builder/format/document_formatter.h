// The marked-up documents of a book: text files made from Word documents,
// in the folder "Orvande文档" of the spreadsheet folder. Each is scanned once,
// a character at a time, into menu lines, library lines, questions and media
// records of the step's open files.
#pragma once

#include "formatter_state.h"
#include "step_state.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace quendra {

// A pair marker, its text, the same marker: the text between two equal GBK
// characters gets a style the device shows.
struct PairMarker {
    std::string_view marker;  // four bytes
    std::string_view openTag;
    std::string_view closeTag;
    std::string_view unpairedTail;  // message when the closing marker is missing
};

inline constexpr std::array<PairMarker, 4> kPairMarkerTable{{
    {"¤¤", "<u>", "</u>", "¤¤没有成对出现 !"},
    {"◎◎", "<udot>", "</udot>", "◎◎没有成对出现 !"},
    {"◥◥", "<sup>", "</sup>", "◥◥没有成对出现 !"},
    {"◢◢", "<sub>", "</sub>", "◢◢没有成对出现 !"},
}};

// Formats the document of that name (a ".doc" ending, in any case, stands
// for ".txt"). The catalogue walk has written the heading under which the
// document's lines belong; a heading it left open is finished by an exam
// paper's score and time. A menu line the document leaves open stays open
// for the walk's next writer; library lines are settled.
void FormatDocument(StepState& step, FormatterState& formatter, std::string_view documentName);

// The scan of a document's text once it is reset: at each position the
// first rule that matches applies (FormatAt). The scan goes a character at
// a time, so no marker is read inside a character or across two. A
// character at whose first byte no rule but ordinary text can start is
// ordinary text whatever follows it, so a run of such characters goes into
// the paragraph at once.
void ScanDocumentText(StepState& step, FormatterState& formatter, std::string_view text);

// Whether a rule other than ordinary text can start at a character whose
// first byte is `byte`: the first byte of a tag, a keyword marker, a pair
// marker, "@@", "@%", CR or blank.
bool CanStartRule(char byte);

// The scan's rules at one position, where a character begins, in their
// order: applies the first that matches and returns where the scan goes on,
// after the whole character when it is ordinary text.
std::size_t FormatAt(StepState& step, FormatterState& formatter, std::string_view text, std::size_t position);

}  // namespace quendra
