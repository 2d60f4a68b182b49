#include "menu_tables.h"

#include "little_endian.h"
#include "marker_search.h"
#include "text_fields.h"

#include <climits>
#include <cstdint>
#include <vector>

namespace quendra {
namespace {

// Limits of the fields that the device reads.
constexpr std::size_t kMaxEntries = 0xFFFF;         // N is 16 bits
constexpr std::size_t kMaxTitleBytes = 0xFFFF - 3;  // L = title + 3 is 16 bits
constexpr std::size_t kMaxTableBytes = INT32_MAX;   // offsets are signed 32 bits
// What joins the parts of a title; the device reads a TAB there.
constexpr std::string_view kTitleJoin = "~~~";
// Below every level, so that the root table takes every line.
constexpr int kNoParentLevel = INT_MIN;

struct MenuLine {
    int level;  // 1 to 9
    std::string_view title;
    char type;  // the MenuEntryType byte
    std::string_view value;
    bool IsBranch() const { return value.empty(); }
};

MenuLine ReadMenuLine(std::string_view line) {
    std::vector<std::string_view> fields = SplitFields(line, '\t');
    std::string_view type = FieldAt(fields, 2);
    // The level is one digit, as HasOneDigitLevel has found.
    return {line[0] - '0', FieldAt(fields, 1), type.empty() ? '\0' : type[0], FieldAt(fields, 3)};
}

// The device reads a level by its first character, so only one digit from
// 1 to 9 keeps the line where the text puts it.
bool HasOneDigitLevel(std::string_view line) {
    std::string_view level = line.substr(0, line.find('\t'));
    return level.size() == 1 && level[0] >= '1' && level[0] <= '9';
}

// The writer's state: the lines of Menu.txt, the next line to handle and
// the two tables as they grow. A table's room is reserved at the end of
// Menu.Ind before its entries are written, so no table is ever moved.
struct MenuBuildState {
    std::vector<MenuLine> lines;
    std::size_t textCursor = 0;
    std::string indexFile;
    std::string titleFile;
    std::string displayName;
    std::string refusal;
};

void Refuse(MenuBuildState& state, std::size_t lineIndex, std::string_view what) {
    state.refusal = "\"" + state.displayName + "\" 文件中第" + std::to_string(lineIndex + 1) + "行" + std::string(what);
}

// The entries of the table whose first line is at the cursor: the lines
// deeper than the parent, up to the first that is not, that do not belong
// to the sub-tree of an earlier branch entry.
std::size_t CountEntries(const MenuBuildState& state, int parentLevel) {
    std::vector<int> openBranches;  // levels of the branches whose sub-trees go on
    std::size_t count = 0;
    for (std::size_t i = state.textCursor; i < state.lines.size(); ++i) {
        const MenuLine& line = state.lines[i];
        if (line.level <= parentLevel) break;
        while (!openBranches.empty() && openBranches.back() >= line.level) openBranches.pop_back();
        if (openBranches.empty()) ++count;
        if (line.IsBranch()) openBranches.push_back(line.level);
    }
    return count;
}

// L, the title with each "~~~" turned into a TAB, 0x0A, type, 0x00. The
// title is scanned a character at a time, so the '~' that ends a character
// (詞, D4 7E) stays with it.
bool AppendTitleRecord(MenuBuildState& state, const MenuLine& line) {
    std::string record;
    std::string_view title = line.title;
    for (std::size_t from = 0;;) {
        std::size_t marker = FindMarker(title, kTitleJoin, from);
        record.append(title.substr(from, marker - from));
        if (marker == std::string_view::npos) break;
        record += '\t';
        from = marker + kTitleJoin.size();
    }
    if (record.size() > kMaxTitleBytes) {
        Refuse(state, state.textCursor, "的标题超过" + std::to_string(kMaxTitleBytes) + "字节 !");
        return false;
    }
    record += '\x0A';
    record += line.type;
    record += '\0';
    state.titleFile += LittleEndian16(static_cast<std::uint16_t>(record.size()));
    state.titleFile += record;
    return true;
}

// Writes the table whose first line is at the cursor, below the table at
// parentTable, and the sub-trees of its branch entries; leaves the cursor
// behind the last line of the table's sub-tree.
void WriteMenuLevel(MenuBuildState& state, std::int32_t parentTable, int parentLevel) {
    std::size_t entryCount = CountEntries(state, parentLevel);
    if (entryCount > kMaxEntries) {
        Refuse(state, state.textCursor, "起的一层目录超过" + std::to_string(kMaxEntries) + "项 !");
        return;
    }
    std::size_t tableOffset = state.indexFile.size();
    state.indexFile += LittleEndian32(static_cast<std::uint32_t>(parentTable));
    state.indexFile += LittleEndian16(static_cast<std::uint16_t>(entryCount));
    state.indexFile.append(9 * entryCount, '\0');
    std::size_t flags = tableOffset + 6;
    std::size_t titleOffsets = flags + entryCount;
    std::size_t targets = titleOffsets + 4 * entryCount;
    for (std::size_t entry = 0; entry < entryCount; ++entry) {
        const MenuLine& line = state.lines[state.textCursor];
        state.indexFile[flags + entry] = line.IsBranch() ? '\x01' : '\x02';
        PutLittleEndianAt(state.indexFile, titleOffsets + 4 * entry, state.titleFile.size(), 4);
        if (!AppendTitleRecord(state, line)) return;
        ++state.textCursor;
        if (line.IsBranch()) {
            PutLittleEndianAt(state.indexFile, targets + 4 * entry, state.indexFile.size(), 4);
            WriteMenuLevel(state, static_cast<std::int32_t>(tableOffset), line.level);
            if (!state.refusal.empty()) return;
        } else {
            PutLittleEndianAt(state.indexFile, targets + 4 * entry,
                              static_cast<std::uint64_t>(LeadingNumber(line.value)), 4);
        }
    }
}

}  // namespace

MenuTables BuildMenuTables(std::string_view menuText, std::string_view displayName) {
    MenuBuildState state;
    state.displayName = displayName;
    for (std::string_view line : CompleteLines(menuText)) {
        if (!HasOneDigitLevel(line)) {
            Refuse(state, state.lines.size(), "的层级不是1到9 !");
            return {{}, {}, std::move(state.refusal)};
        }
        state.lines.push_back(ReadMenuLine(line));
    }
    WriteMenuLevel(state, -1, kNoParentLevel);
    if (state.refusal.empty() && (state.indexFile.size() > kMaxTableBytes || state.titleFile.size() > kMaxTableBytes)) {
        state.refusal = "\"" + state.displayName + "\" 的目录表超过" + std::to_string(kMaxTableBytes) + "字节 !";
    }
    if (!state.refusal.empty()) return {{}, {}, std::move(state.refusal)};
    return {std::move(state.indexFile), std::move(state.titleFile), {}};
}

}  // namespace quendra
