#include "knowledge_file.h"

#include "book_files.h"
#include "display_names.h"
#include "document_messages.h"
#include "document_text.h"
#include "file_routines.h"
#include "intermediate_files.h"
#include "knowledge_media.h"
#include "menu_lines.h"
#include "scan_text.h"
#include "style_tags.h"

#include <algorithm>
#include <optional>
#include <string>

namespace quendra {
namespace {

const DmsMarker* DmsMarkerAt(std::string_view text, std::size_t position) {
    auto row = std::ranges::find_if(kDmsMarkerTable,
                                    [&](const DmsMarker& marker) { return StartsAt(text, position, marker.marker); });
    return row == kDmsMarkerTable.end() ? nullptr : &*row;
}

void ShowRefusedMarker(StepState& step, const FormatterState& formatter, const DmsMarker& marker) {
    if (marker.blankBeforeTail) {
        ShowDocumentMessage(step, formatter, marker.refusedTail);
        return;
    }
    step.ui.ShowMessage("\"" + formatter.shownPath + "\"文件中第" + std::to_string(formatter.lineNo + 1) +
                        "行" + std::string(marker.refusedTail));
}

// The marker's bytes belong to the section that it ends.
void ApplyMarker(StepState& step, FormatterState& formatter, const DmsMarker& marker) {
    DmsState state = formatter.knowledge.dms;
    bool accepted = state >= marker.lowest && state <= marker.highest;
    if (!accepted) ShowRefusedMarker(step, formatter, marker);
    formatter.AppendToParagraph(marker.marker);
    if (!accepted && !marker.endsWhenRefused) return;
    if (marker.after == DmsState::kOutside) {
        EndDmsSection(formatter);
    } else {
        formatter.knowledge.dms = marker.after;
    }
}

// Blanks and line breaks go into the text only once it has begun.
void AppendSectionCharacter(FormatterState& formatter, std::string_view character) {
    bool blank = character == "\r" || character == " ";
    if (blank && formatter.paragraph.empty()) return;
    if (!blank && formatter.style.tagState == TagState::kPending) ReopenStyleTags(formatter);
    formatter.AppendToParagraph(character);
}

// The rules in their order; the first that matches at the position, where
// a character begins, applies.
std::size_t FormatKnowledgeAt(StepState& step, FormatterState& formatter, std::string_view text, std::size_t i) {
    const char c = text[i];
    if (c == '<') return ParseKnowledgeTag(step, formatter, text, i);
    if (StartsAt(text, i, "##")) return PackKnowledgeFileRef(step, formatter, text, i);
    if (const DmsMarker* marker = DmsMarkerAt(text, i)) {
        ApplyMarker(step, formatter, *marker);
        return i + marker->marker.size();
    }
    bool collecting = CollectsDmsText(formatter.knowledge.dms);
    if (c == '\r') {
        ++formatter.lineNo;
        if (collecting) AppendSectionCharacter(formatter, "\r");
        return StartsAt(text, i, "\r\n") ? i + 2 : i + 1;
    }
    std::size_t length = MarkerScanCharacterLength(text, i);
    if (collecting) AppendSectionCharacter(formatter, text.substr(i, length));
    return i + length;
}

void StartKnowledgeFile(FormatterState& formatter) {
    formatter.paragraph.clear();
    formatter.lineNo = 0;
    formatter.style = StyleState{};
    formatter.knowledge = KnowledgeState{};
}

// The video leaf, then the text leaf, each only when it has something to hold.
void WriteKnowledgeLeaves(StepState& step, FormatterState& formatter) {
    int level = step.entryLevel + 1;
    auto title = [&](SectionTitle row) {
        return LookupDisplayName(step.configText, kSectionTitleTable[static_cast<std::size_t>(row)]);
    };
    const std::vector<std::uint32_t>& videos = formatter.knowledge.videos;
    if (!videos.empty()) {
        WriteMenuLine(step, level, title(SectionTitle::kInquiryGuide), MenuEntryType::kKnowledgeVideos,
                      TakeRecordNo(step));
        BeginLibraryLine(step, LibraryRecordKind::kMedia);
        for (std::uint32_t offset : videos) AppendLibraryNumber(step, offset);
        EndLibraryLine(step);
    }
    if (!formatter.paragraph.empty()) {
        WriteMenuLine(step, level, title(SectionTitle::kHandsOn), MenuEntryType::kKnowledgeText, TakeRecordNo(step));
        RecordTextPlace(step, kLibraryTextFile, step.libraryLines, {"\"", formatter.shownPath, "\" 中的文字"});
        WriteLibraryLine(step, LibraryRecordKind::kText, EndParagraph(formatter));
    }
}

}  // namespace

void EndDmsSection(FormatterState& formatter) {
    formatter.knowledge.dms = DmsState::kOutside;
    if (formatter.style.tagState == TagState::kWritten) CloseStyleTags(formatter);
}

void FormatKnowledgeFile(StepState& step, FormatterState& formatter, std::string_view fileName) {
    SetFormattedFile(formatter, step.mediaDir + std::string(fileName));
    std::optional<FileBuffer> file = ReadBookFile(step.ui, {step.Book(), formatter.filePath, step.ColumnPlace('M')});
    if (!file) {
        step.ui.ShowMessage("打开文件失败!");
        return;
    }
    StartKnowledgeFile(formatter);
    std::string text = DocumentText(file->view());
    for (std::size_t i = 0; i < text.size();) i = FormatKnowledgeAt(step, formatter, text, i);
    WriteKnowledgeLeaves(step, formatter);
}

}  // namespace quendra
