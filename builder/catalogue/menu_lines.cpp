#include "menu_lines.h"

#include "display_names.h"

#include <algorithm>
#include <string>

namespace quendra {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Nothing is written before the walk has created the file.
void Append(std::optional<OutputFile>& file, std::string_view text) {
    if (file) file->Write(text);
}

std::string Completion(MenuEntryType type, MenuValue value) {
    std::string text = "\t";
    text += static_cast<char>(type);
    text += '\t';
    if (value) text += std::to_string(*value);
    text += kLineEnd;
    return text;
}

// The device ends a title at a line feed: a cell's line break (Alt+Enter)
// becomes a space, so the title stays whole.
std::string OneLineTitle(std::string_view title) {
    std::string text(title);
    std::ranges::replace(text, '\n', ' ');
    return text;
}

}  // namespace

std::int32_t TakeRecordNo(LineState& state) { return state.recordNo++; }

void WriteMenuLine(LineState& state, int level, std::string_view title, MenuEntryType type, MenuValue value) {
    std::string line = std::to_string(level) + "\t";
    line += OneLineTitle(title);
    line += Completion(type, value);
    Append(state.menuFile, line);
}

void OpenMenuLine(LineState& state, int level, std::string_view title) {
    std::string line = std::to_string(level) + "\t";
    state.openedTitle = OneLineTitle(title);
    line += state.openedTitle;
    Append(state.menuFile, line);
    state.menuLineOpen = true;
}

void ExtendMenuTitle(LineState& state, std::string_view text) {
    std::string part = "~~~";
    part += OneLineTitle(text);
    Append(state.menuFile, part);
}

void CloseMenuLine(LineState& state) {
    if (state.menuLineOpen) FinishMenuLine(state, MenuEntryType::kHeading, std::nullopt);
}

void FinishMenuLine(LineState& state, MenuEntryType type, MenuValue value) {
    Append(state.menuFile, Completion(type, value));
    state.menuLineOpen = false;
}

void WriteGroupLine(LineState& state, SectionTitle title) {
    std::string_view name = kSectionTitleTable[static_cast<std::size_t>(title)];
    WriteMenuLine(state, state.entryLevel, LookupDisplayName(state.configText, name), MenuEntryType::kGroup,
                  std::nullopt);
}

void WriteLibraryLine(LineState& state, LibraryRecordKind kind, std::string_view payload) {
    BeginLibraryLine(state, kind);
    Append(state.libraryFile, "\t");
    // The device ends a text at a line feed: a cell's line break (Alt+Enter)
    // becomes the CR that breaks a line inside a text. The text goes out as
    // it stands between them, not copied first.
    for (std::size_t feed = payload.find('\n'); feed != std::string_view::npos; feed = payload.find('\n')) {
        Append(state.libraryFile, payload.substr(0, feed));
        Append(state.libraryFile, "\r");
        payload.remove_prefix(feed + 1);
    }
    Append(state.libraryFile, payload);
    EndLibraryLine(state);
}

void BeginLibraryLine(LineState& state, LibraryRecordKind kind) {
    Append(state.libraryFile, std::to_string(static_cast<int>(kind)));
    ++state.libraryLines;
    state.libraryLineOpen = true;
}

void AppendLibraryNumber(LineState& state, std::int64_t number) {
    Append(state.libraryFile, "\t" + std::to_string(number));
}

void EndLibraryLine(LineState& state) {
    Append(state.libraryFile, kLineEnd);
    state.libraryLineOpen = false;
}

}  // namespace quendra
