#include "style_tags.h"

#include "document_messages.h"
#include "media_store.h"
#include "scan_text.h"
#include "text_fields.h"

#include <algorithm>
#include <optional>
#include <string>

namespace quendra {
namespace {

// Longer names are not recognised.
constexpr std::size_t kMaxTagName = 11;

bool IsTagNameByte(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/'; }

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Both functions write the tags in this order, the closing ones too.
void AppendStyleTags(FormatterState& formatter, bool closing) {
    const StyleState& style = formatter.style;
    auto append = [&](bool active, std::string_view open, std::string_view close) {
        if (active) formatter.AppendToParagraph(closing ? close : open);
    };
    append(style.bold, "<b>", "</b>");
    append(style.italic, "<i>", "</i>");
    append(style.subscript, "<sub>", "</sub>");
    append(style.superscript && !style.subscript, "<sup>", "</sup>");
    if (!style.fontColor.empty()) {
        formatter.AppendToParagraph(closing ? "</font>" : "<font color=\"#" + style.fontColor + "\">");
    }
}

// The value of an attribute inside the tag (the text between the name and
// its '>'): from after the key, skipping `skip` bytes, to the next blank or
// the tag's end. None when the tag lacks the key.
std::optional<std::string_view> AttributeValue(std::string_view tag, std::string_view key, std::size_t skip = 0) {
    std::size_t found = FindMarker(tag, key);
    if (found == std::string_view::npos) return std::nullopt;
    std::size_t start = std::min(found + key.size() + skip, tag.size());
    std::string_view rest = tag.substr(start);
    return rest.substr(0, rest.find(' '));
}

void TakeFlag(std::string_view tag, std::string_view key, bool& flag) {
    std::optional<std::string_view> value = AttributeValue(tag, key);
    if (value && EqualIgnoringAsciiCase(*value, "True")) flag = true;
}

void TakeColour(StepState& step, FormatterState& formatter, std::string_view tag) {
    std::optional<std::string_view> colour = AttributeValue(tag, "c=", 1);  // the '#' is skipped
    if (!colour || *colour == "000000") return;
    if (!std::ranges::all_of(*colour, IsHexDigit)) ShowDocumentMessage(step, formatter, "font标记不对 !");
    formatter.style.fontColor = *colour;
}

// Where the name of the tag whose '<' stands at `position` ends: after at
// most 11 letters and '/'; a longer name is not recognised.
std::size_t TagNameEnd(std::string_view text, std::size_t position) {
    std::size_t nameEnd = position + 1;
    while (nameEnd < text.size() && nameEnd - position <= kMaxTagName && IsTagNameByte(text[nameEnd])) ++nameEnd;
    return nameEnd;
}

// The font tag whose name ends at `nameEnd`: its attributes switch styles on
// (a colour that is not hex digits is taken after a message), each found
// anew from the name's end. Returns where the scan goes on, after its '>',
// or nothing for a tag without '>'.
std::optional<std::size_t> ParseFontTag(StepState& step, FormatterState& formatter, std::string_view text,
                                        std::size_t nameEnd) {
    std::size_t tagEnd = FindMarker(text, ">", nameEnd);
    if (tagEnd == std::string_view::npos) return std::nullopt;
    std::string_view tag = text.substr(nameEnd, tagEnd - nameEnd);
    StyleState& style = formatter.style;
    TakeFlag(tag, "b=", style.bold);
    TakeColour(step, formatter, tag);
    TakeFlag(tag, "i=", style.italic);
    TakeFlag(tag, "sub=", style.subscript);
    // The value of "sup=" runs to the '>' itself.
    if (std::size_t key = FindMarker(tag, "sup="); key != std::string_view::npos) {
        if (EqualIgnoringAsciiCase(tag.substr(key + 4), "True")) style.superscript = true;
    }
    style.tagState = TagState::kPending;
    return tagEnd + 1;
}

// "</font>" in a document closes the styles whenever the paragraph holds
// text, whatever their tags.
void EndStyles(StepState&, FormatterState& formatter) {
    if (!formatter.paragraph.empty()) CloseStyleTags(formatter);
    formatter.style = StyleState{};
}

// "src", one byte (its '>'), the file name, "</src>": a reference to the
// record that packing the file appends next.
std::optional<std::size_t> PackSourceTag(StepState& step, FormatterState& formatter, std::string_view text,
                                         std::size_t nameEnd) {
    std::optional<SourceTag> tag = ReadSourceTag(text, nameEnd);
    if (!tag) return std::nullopt;
    formatter.AppendToParagraph(MediaReference(MediaStorePosition(step)));
    PackDocumentMedia(step, tag->fileName, ReadingPlace(formatter));
    return tag->next;
}

// A document keeps the '<' and name of every tag not recognised.
bool KeepsOtherTag(const FormatterState&) { return true; }

}  // namespace

std::optional<SourceTag> ReadSourceTag(std::string_view text, std::size_t nameEnd) {
    constexpr std::string_view kEnd = "</src>";
    std::size_t nameStart = nameEnd + 1;
    std::size_t end = FindMarker(text, kEnd, nameStart);
    if (end == std::string_view::npos) return std::nullopt;
    return SourceTag{text.substr(nameStart, end - nameStart), end + kEnd.size()};
}

void CloseStyleTags(FormatterState& formatter) {
    AppendStyleTags(formatter, true);
    formatter.style.tagState = TagState::kPending;
}

void ReopenStyleTags(FormatterState& formatter) {
    AppendStyleTags(formatter, false);
    formatter.style.tagState = TagState::kWritten;
}

std::string EndParagraph(FormatterState& formatter) {
    std::string& paragraph = formatter.paragraph;
    paragraph.erase(paragraph.find_last_not_of("\r ") + 1);
    if (formatter.style.tagState == TagState::kWritten) CloseStyleTags(formatter);
    // The LF bytes right after a CR go; a paragraph is copied a stretch at a time.
    std::string text;
    text.reserve(paragraph.size());
    for (std::size_t from = 0; from < paragraph.size();) {
        std::size_t cr = paragraph.find('\r', from);
        if (cr == std::string::npos) {
            text.append(paragraph, from);
            break;
        }
        text.append(paragraph, from, cr + 1 - from);
        from = std::min(paragraph.find_first_not_of('\n', cr + 1), paragraph.size());
    }
    paragraph.clear();
    return text;
}

std::size_t ParseTag(StepState& step, FormatterState& formatter, std::string_view text, std::size_t position,
                     const TagDialect& dialect) {
    std::size_t nameEnd = TagNameEnd(text, position);
    std::string_view name = text.substr(position + 1, nameEnd - position - 1);

    std::optional<std::size_t> next;
    if (name == kTagNameTable[0]) {
        next = ParseFontTag(step, formatter, text, nameEnd);
    } else if (name == kTagNameTable[1]) {
        dialect.endFont(step, formatter);
        // Over its '>', or over the character that stands in its place.
        next = nameEnd < text.size() ? nameEnd + MarkerScanCharacterLength(text, nameEnd) : text.size();
    } else if (name == kTagNameTable[2]) {
        next = dialect.source(step, formatter, text, nameEnd);
    } else if (name == kTagNameTable[3]) {
        next = nameEnd;  // its '>' reaches the text
    }
    if (next) return *next;
    // The rest of such a tag reaches the caller's scan as text.
    if (dialect.keepsOtherTag(formatter)) formatter.AppendToParagraph(text.substr(position, nameEnd - position));
    return nameEnd;
}

std::size_t ParseMarkupTag(StepState& step, FormatterState& formatter, std::string_view text, std::size_t position) {
    static constexpr TagDialect kDocumentTags{EndStyles, PackSourceTag, KeepsOtherTag};
    return ParseTag(step, formatter, text, position, kDocumentTags);
}

}  // namespace quendra
