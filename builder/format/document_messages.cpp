/*
 * Builds the text that names a line of the document being formatted, from the shown path, the line
 * number and two fixed pieces, and sends every message in the file through it. ShowDocumentMessage
 * and ShowDocumentMessageAt only show the message, while ReportDocumentLeftOut and
 * ReportDocumentLeftOutAt report it as left out. The forms without At name the zero-based line
 * counter plus one. RecordDocumentTextPlace writes the same pieces, quoted and followed by the
 * menu title, as one place line for the library text file.
 */
#include "document_messages.h"

#include "intermediate_files.h"
#include "text_places.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace quendra {

namespace {

// The wording is split around the number so that DocumentPlace and RecordDocumentTextPlace build
// the same place text from the same two pieces.
constexpr std::string_view kBeforeLine = "\" 文件中第";
constexpr std::string_view kAfterLine = "行";

}  // namespace

std::string DocumentPlace(const FormatterState& formatter, std::int32_t line) {
    return "\"" + formatter.shownPath + std::string(kBeforeLine) + std::to_string(line) + std::string(kAfterLine);
}

void RecordTextPlace(StepState& step, std::string_view textFile, std::int64_t line,
                     std::initializer_list<std::string_view> place) {
    // A step without a place file keeps no places, so the call returns at once and nothing is
    // built.
    if (!step.placeFile) return;
    // placeLine is a buffer reused for every record, so it is cleared to keep the previous record
    // out of this one.
    step.placeLine.clear();
    AppendTextPlaceLine(step.placeLine, textFile, line, place);
    step.placeFile->Write(step.placeLine);
}

void RecordDocumentTextPlace(StepState& step, const FormatterState& formatter, std::int32_t line,
                             std::string_view title) {
    char digits[12];
    // to_chars writes the digits without a terminator and returns their end, so the view covers
    // exactly the digits. Twelve bytes hold any int32 with its sign; -2147483648 takes eleven.
    std::string_view number(digits, std::to_chars(std::begin(digits), std::end(digits), line).ptr);
    // The place is filed under step.libraryLines, the library file's line counter as it stands
    // when the text is recorded.
    RecordTextPlace(step, kLibraryTextFile, step.libraryLines,
                    {"\"", formatter.shownPath, kBeforeLine, number, kAfterLine, "\"", title, "\"下的文字"});
}

std::string ReadingPlace(const FormatterState& formatter) {
    // lineNo counts from zero, so the line being read is named as lineNo + 1.
    return DocumentPlace(formatter, formatter.lineNo + 1) + ": ";
}

void ShowDocumentMessage(StepState& step, const FormatterState& formatter, std::string_view tail) {
    ShowDocumentMessageAt(step, formatter, formatter.lineNo + 1, tail);
}

void ShowDocumentMessageAt(StepState& step, const FormatterState& formatter, std::int32_t line, std::string_view tail) {
    step.ui.ShowMessage(DocumentPlace(formatter, line) + std::string(tail));
}

void ReportDocumentLeftOut(StepState& step, const FormatterState& formatter, std::string_view tail) {
    ReportDocumentLeftOutAt(step, formatter, formatter.lineNo + 1, tail);
}

void ReportDocumentLeftOutAt(StepState& step, const FormatterState& formatter, std::int32_t line,
                             std::string_view tail) {
    step.ui.ReportLeftOut(DocumentPlace(formatter, line) + std::string(tail));
}

std::string WithoutTabs(StepState& step, const FormatterState& formatter, std::string text, std::int32_t line) {
    // Text with no TAB comes back unchanged and shows no message.
    if (text.find('\t') == std::string::npos) return text;
    std::ranges::replace(text, '\t', ' ');
    ShowDocumentMessageAt(step, formatter, line, "中的TAB已换成空格 !");
    return text;
}

}  // namespace quendra
