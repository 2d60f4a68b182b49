#include "document_formatter.h"

#include "book_files.h"
#include "document_messages.h"
#include "document_structure.h"
#include "document_text.h"
#include "figure_block.h"
#include "file_routines.h"
#include "gbk_path.h"
#include "media_store.h"
#include "numbered_lines.h"
#include "question_lines.h"
#include "scan_text.h"
#include "style_tags.h"

#include <algorithm>
#include <array>
#include <string>

namespace quendra {
namespace {

constexpr char kTagOpen = '<';
constexpr std::string_view kMediaNameMark = "@@";
constexpr std::string_view kFigureBlockMark = "@%";
constexpr std::string_view kLineEnd = "\r\n";

// The first bytes of everything the rules look for, taken from the marker
// tables themselves, so that a marker added to one of them is seen.
constexpr std::array<bool, 256> kRuleStart = [] {
    std::array<bool, 256> starts{};
    auto add = [&](char byte) { starts[static_cast<unsigned char>(byte)] = true; };
    add(kTagOpen);
    for (std::string_view marker : kStructureMarkerTable) add(marker.front());
    for (const PairMarker& pair : kPairMarkerTable) add(pair.marker.front());
    add(kMediaNameMark.front());
    add(kFigureBlockMark.front());
    add(kLineEnd.front());  // also a CR alone
    add(' ');
    return starts;
}();

const PairMarker* PairMarkerAt(std::string_view text, std::size_t position) {
    auto pair = std::ranges::find_if(kPairMarkerTable,
                                     [&](const PairMarker& row) { return StartsAt(text, position, row.marker); });
    return pair == kPairMarkerTable.end() ? nullptr : &*pair;
}

// The text between two equal markers goes in unchanged between the
// marker's tags; its line ends count, so later messages name their lines.
std::size_t PairRun(StepState& step, FormatterState& formatter, std::string_view text, std::size_t position,
                    const PairMarker& pair) {
    formatter.AppendToParagraph(pair.openTag);
    std::size_t start = position + pair.marker.size();
    std::size_t close = FindMarker(text, pair.marker, start);
    if (close == std::string_view::npos) {
        ShowDocumentMessage(step, formatter, pair.unpairedTail);
        return start;
    }
    std::string_view run = text.substr(start, close - start);
    formatter.AppendToParagraph(run);
    formatter.lineNo += static_cast<std::int32_t>(std::ranges::count(run, '\r'));
    formatter.AppendToParagraph(pair.closeTag);
    return close + pair.marker.size();
}

// "@@", a file name of the document folder, "@@": a reference to the record
// that packing the file appends next. Without the closing "@@" the opening
// one is dropped.
std::size_t MediaNameReference(StepState& step, FormatterState& formatter, std::string_view text,
                               std::size_t position) {
    std::size_t start = position + kMediaNameMark.size();
    if (FindMarker(text, kMediaNameMark, start) == std::string_view::npos) return start;
    MarkedText name = CollectMarkedText(step, formatter, text, start, kMediaNameMark, "@@号不对称 !");
    formatter.AppendToParagraph(MediaReference(MediaStorePosition(step)));
    PackDocumentMedia(step, name.text, ReadingPlace(formatter));
    return name.next;
}

// A run of ordinary text from `start`, up to the next character whose first
// byte can start a rule: the pending styles open before its first byte.
std::size_t AppendTextRun(FormatterState& formatter, std::string_view text, std::size_t start) {
    std::size_t end = start + MarkerScanCharacterLength(text, start);
    while (end < text.size() && !kRuleStart[static_cast<unsigned char>(text[end])]) {
        end += MarkerScanCharacterLength(text, end);
    }
    if (formatter.style.tagState == TagState::kPending) ReopenStyleTags(formatter);
    formatter.AppendToParagraph(text.substr(start, end - start));
    return end;
}

}  // namespace

bool CanStartRule(char byte) { return kRuleStart[static_cast<unsigned char>(byte)]; }

std::size_t FormatAt(StepState& step, FormatterState& formatter, std::string_view text, std::size_t i) {
    const char c = text[i];
    if (c == kTagOpen) return ParseMarkupTag(step, formatter, text, i);
    if (std::optional<StructureMarker> kind = StructureMarkerAt(text, i)) {
        if (!formatter.paragraph.empty()) FlushParagraph(step, formatter);
        return HandleStructureMarker(step, formatter, text, i, *kind);
    }
    if (const PairMarker* pair = PairMarkerAt(text, i)) return PairRun(step, formatter, text, i, *pair);
    if (StartsAt(text, i, kMediaNameMark)) return MediaNameReference(step, formatter, text, i);
    if (StartsAt(text, i, kFigureBlockMark)) {
        formatter.AppendToParagraph('\x11');
        PackedFigureBlock block = PackFigureBlock(step, formatter, text, i);
        formatter.AppendToParagraph(std::to_string(block.recordOffset) + '\x11');
        return block.next;
    }
    if (StartsAt(text, i, kLineEnd)) {
        if (!formatter.paragraph.empty()) formatter.AppendToParagraph('\r');
        ++formatter.lineNo;
        return i + 2;
    }
    if (c == '\r' || c == ' ') {
        if (!formatter.paragraph.empty()) formatter.AppendToParagraph(c);
        if (c == '\r') ++formatter.lineNo;
        return i + 1;
    }
    if (formatter.style.tagState == TagState::kPending) ReopenStyleTags(formatter);
    std::size_t length = MarkerScanCharacterLength(text, i);
    formatter.AppendToParagraph(text.substr(i, length));
    return i + length;
}

void ScanDocumentText(StepState& step, FormatterState& formatter, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        i = CanStartRule(text[i]) ? FormatAt(step, formatter, text, i) : AppendTextRun(formatter, text, i);
    }
}

void FormatDocument(StepState& step, FormatterState& formatter, std::string_view documentName) {
    std::string name(HasExtension(documentName, ".doc") ? WithoutExtension(documentName) : documentName);
    formatter.docName = name;
    step.mediaDir = step.sheetDir + "\\Orvande文档";
    SetFormattedFile(formatter, step.mediaDir + "\\" + name + ".txt");
    std::optional<FileBuffer> file = ReadBookFile(step.ui, {step.Book(), formatter.filePath, step.ColumnPlace('H')});
    if (!file) {
        step.ui.ShowMessage("打开文件失败!");
        SettleLibraryLines(step);  // a leaf the walk wrote for the document gets its line
        return;
    }
    ResetForDocument(step, formatter);

    ScanDocumentText(step, formatter, DocumentText(file->view()));

    if (!formatter.paragraph.empty()) FlushParagraph(step, formatter);
    EndQuestionGroup(step, formatter);
    SettleLibraryLines(step);
    FinishExamHeading(step, formatter);
}

}  // namespace quendra
