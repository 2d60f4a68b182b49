#include "knowledge_media.h"

#include "document_messages.h"
#include "knowledge_file.h"
#include "media_store.h"
#include "media_types.h"
#include "scan_text.h"
#include "scrambled_entry.h"
#include "style_tags.h"

#include <algorithm>
#include <optional>
#include <string>

namespace quendra {
namespace {

constexpr std::string_view kReferenceMark = "##";
constexpr std::uint8_t kUnknownKnowledgeType = 0xFF;

// The record of the file, titled by the path's last component, at the
// store's end.
void PackKnowledgeMedia(StepState& step, const FormatterState& formatter, std::uint8_t type, std::string_view path) {
    step.recordTitle = MediaTitle(path);
    AppendMediaRecord(step, type, ContentRuleOf(type), path, ReadingPlace(formatter));
}

// What a reference does by the extension of its name.
void PackReferencedFile(StepState& step, FormatterState& formatter, std::string_view name) {
    std::optional<std::size_t> row = MediaTypeRowOf(name);
    if (!row) return;
    const MediaTypeRow& media = kMediaTypeTable[*row];
    KnowledgeState& knowledge = formatter.knowledge;
    std::uint32_t offset = MediaStorePosition(step);
    if (media.extension == "dms") {
        if (knowledge.dms == DmsState::kOutside) knowledge.dms = DmsState::kDmsNamed;
        formatter.AppendToParagraph(MediaReference(offset));
    } else if (media.extension == "avi") {
        knowledge.videos.push_back(offset);
        EndDmsSection(formatter);
    } else if (media.extension == "mp3" && InDmsSection(knowledge.dms)) {
        formatter.AppendToParagraph(MediaReference(offset));
    } else {
        return;
    }
    PackKnowledgeMedia(step, formatter, media.type, step.mediaDir + std::string(name));
}

// "/font": the closing tags of the styles whose opening tags the section's
// text holds; the styles end.
void EndKnowledgeStyles(StepState& step, FormatterState& formatter) {
    if (formatter.style.tagState == TagState::kNone) ShowDocumentMessage(step, formatter, "font标记不对称 !");
    if (!formatter.paragraph.empty() && InDmsSection(formatter.knowledge.dms) &&
        formatter.style.tagState == TagState::kWritten) {
        CloseStyleTags(formatter);
    }
    formatter.style = StyleState{};
}

// "src", one byte (its '>'), the file name, "</src>". Outside a section the
// offset is taken and nothing else happens.
std::optional<std::size_t> PackKnowledgeSource(StepState& step, FormatterState& formatter, std::string_view text,
                                               std::size_t nameEnd) {
    std::optional<SourceTag> tag = ReadSourceTag(text, nameEnd);
    if (!tag) return std::nullopt;
    std::uint32_t offset = MediaStorePosition(step);
    if (InDmsSection(formatter.knowledge.dms)) {
        std::string_view name = tag->fileName;
        std::optional<std::uint8_t> known = MediaTypeOf(name);
        if (!known) ShowDocumentMessage(step, formatter, "文件类型超出范围 !");
        std::uint8_t type = known.value_or(kUnknownKnowledgeType);
        std::string path = step.mediaDir + std::string(name);
        std::ranges::replace(path, '/', '\\');
        formatter.AppendToParagraph(MediaReference(offset));
        PackKnowledgeMedia(step, formatter, type, path);
    }
    return tag->next;
}

// The '<' and name of a tag not recognised stay only inside a section.
bool KeepsOtherTag(const FormatterState& formatter) { return InDmsSection(formatter.knowledge.dms); }

}  // namespace

std::size_t PackKnowledgeFileRef(StepState& step, FormatterState& formatter, std::string_view text,
                                 std::size_t position) {
    std::size_t start = position + kReferenceMark.size();
    std::size_t close = FindMarker(text, kReferenceMark, start);
    if (close == std::string_view::npos) {
        ShowDocumentMessage(step, formatter, "##号不对称 !");
        return start;
    }
    // Line ends inside a reference are not counted.
    std::string name;
    std::size_t i = start;
    while (i < close) {
        if (text[i] == '<') {
            i = ParseMarkupTag(step, formatter, text, i);
        } else if (text[i] == '\r') {
            // The name ends here; what stands up to the closing "##" is
            // skipped, which loses it unless it is only line ends and blanks.
            if (text.substr(i, close - i).find_first_not_of("\r\n ") != std::string_view::npos) {
                ReportDocumentLeftOut(step, formatter, "##号不对称 !");
            } else {
                ShowDocumentMessage(step, formatter, "##号不对称 !");
            }
            break;
        } else {
            name += text[i++];
        }
    }
    name.erase(name.find_last_not_of(' ') + 1);
    PackReferencedFile(step, formatter, name);
    // A tag may have run past the closing "##"; nothing is read twice.
    return std::max(i, close + kReferenceMark.size());
}

std::size_t ParseKnowledgeTag(StepState& step, FormatterState& formatter, std::string_view text,
                              std::size_t position) {
    static constexpr TagDialect kKnowledgeTags{EndKnowledgeStyles, PackKnowledgeSource, KeepsOtherTag};
    return ParseTag(step, formatter, text, position, kKnowledgeTags);
}

}  // namespace quendra
