// Messages about a line of a marked-up document: "\"<file>\" 文件中第<n>行"
// and a fixed tail, shown after which formatting goes on. The file is named
// in the host's form, as the file routines name it. A message after which
// the book is whole is only shown; one that says something of the document
// did not reach the package (text, a question, a media file, part of a
// keyword) also counts as a failure. The same naming records where each
// text and question stands, for the messages of the later steps.
#pragma once

#include "formatter_state.h"
#include "step_state.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quendra {

// "\"<file>\" 文件中第<line>行": how a message names a line of the file
// being formatted.
std::string DocumentPlace(const FormatterState& formatter, std::int32_t line);

// Records where line `line` of the step's text file `textFile` ("ZhuKu.txt"
// or "Ti.txt") stands in the book, for the messages of the compress steps.
// The place is given in pieces (see AppendTextPlaceLine).
void RecordTextPlace(StepState& step, std::string_view textFile, std::int64_t line,
                     std::initializer_list<std::string_view> place);
// The same for a text under the menu line `title`, which stands at line
// `line` of the document being formatted.
void RecordDocumentTextPlace(StepState& step, const FormatterState& formatter, std::int32_t line,
                             std::string_view title);

// Where a name read now stands, for a message that follows: the file and
// the line being read, then ": ".
std::string ReadingPlace(const FormatterState& formatter);

// Names the line being read (the line counter plus one).
void ShowDocumentMessage(StepState& step, const FormatterState& formatter, std::string_view tail);

// Names the given line number as it stands.
void ShowDocumentMessageAt(StepState& step, const FormatterState& formatter, std::int32_t line, std::string_view tail);

// The same for something left out of the package.
void ReportDocumentLeftOut(StepState& step, const FormatterState& formatter, std::string_view tail);
void ReportDocumentLeftOutAt(StepState& step, const FormatterState& formatter, std::int32_t line,
                             std::string_view tail);

// Text bound for a menu title or a field of a question line, where a TAB
// would shift the fields: each TAB becomes a blank, with a message naming
// the line.
std::string WithoutTabs(StepState& step, const FormatterState& formatter, std::string text, std::int32_t line);

}  // namespace quendra
