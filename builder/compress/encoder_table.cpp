/*
 * Converts a text code table into the binary encoder table and reads such a table back into code
 * entries. FormatEncoderTable parses each row, sorts the codes into groups by length and puts the
 * slot header ahead of the groups. ReadEncoderEntries walks the slots in length order and checks
 * each group's offset and count against the file before unpacking it. BuildEncoderTable and
 * LoadEncoderTable wrap these two around files in "all" and report through app.ui.
 * OnBuildEncoderTables builds the single-byte table, then the double-byte one.
 */
#include "encoder_table.h"

#include "decimal_value.h"
#include "file_routines.h"
#include "host_path.h"
#include "little_endian.h"
#include "tables_being_made.h"
#include "text_fields.h"

#include <array>

namespace quendra {
namespace {

// Three code bytes and one symbol byte per record.
constexpr std::size_t kRecordSize = 4;
constexpr std::size_t kMaxGroupSize = 255;  // what the count byte holds

using CodeGroups = std::array<std::vector<EncoderEntry>, kMaxEncoderCodeLength + 1>;  // by length

// One row: the value before the first TAB, the code bits after the last.
std::optional<EncoderEntry> ReadTextTableRow(std::string_view row) {
    // Without any TAB, rfind gives npos and npos + 1 wraps to 0, so bits would be the whole row;
    // the firstTab check refuses such a row.
    std::size_t firstTab = row.find('\t');
    std::string_view bits = row.substr(row.rfind('\t') + 1);
    if (firstTab == std::string_view::npos || bits.empty() || bits.size() > kMaxEncoderCodeLength) {
        return std::nullopt;
    }
    EncoderEntry entry;
    // Any character other than '1' counts as a 0 bit, so "011" gives code 3 of length 3.
    for (char bit : bits) entry.code = entry.code << 1 | (bit == '1' ? 1u : 0u);
    entry.length = static_cast<std::uint8_t>(bits.size());
    // Only the low byte of the value is kept: 355 becomes 99.
    entry.symbol = static_cast<std::uint8_t>(DecimalValue(row.substr(0, firstTab)));
    return entry;
}

void AppendGroup(const std::vector<EncoderEntry>& group, std::string& bytes) {
    bytes += static_cast<char>(group.size());
    for (const EncoderEntry& entry : group) {
        // Left-aligns the code in 24 bits: code 1 of length 1 becomes 0x800000, written 80 00 00,
        // high byte first.
        std::uint32_t packed = entry.code << (kMaxEncoderCodeLength - entry.length);
        bytes += static_cast<char>(packed >> 16);
        bytes += static_cast<char>(packed >> 8);
        bytes += static_cast<char>(packed);
        bytes += static_cast<char>(entry.symbol);
    }
}

std::string EncoderTableBytes(const CodeGroups& groups) {
    // Starts at 1 so that a table without codes still gets slots 0 and 1, four zero bytes.
    std::size_t greatestLength = 1;
    for (std::size_t length = 1; length < groups.size(); ++length) {
        if (!groups[length].empty()) greatestLength = length;
    }
    std::string header;
    std::string body;
    std::size_t headerSize = 2 * greatestLength + 2;
    for (std::size_t length = 0; length <= greatestLength; ++length) {
        if (groups[length].empty()) {
            header += LittleEndian16(0);
            continue;
        }
        // A group's offset is the header plus the groups before it: for G = 2 the header is 6
        // bytes, and after a length-1 group of one record (1 + 4 bytes) the next group starts at
        // 11.
        header += LittleEndian16(static_cast<std::uint16_t>(headerSize + body.size()));
        AppendGroup(groups[length], body);
    }
    return header + body;
}

}  // namespace

FormattedEncoderTable FormatEncoderTable(std::string_view textTable) {
    FormattedEncoderTable formatted;
    CodeGroups groups;
    std::vector<std::string_view> rows = CompleteLines(textTable);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        std::optional<EncoderEntry> entry = ReadTextTableRow(rows[k]);
        // A group that already holds 255 entries takes no more rows of that length, because its
        // count byte holds no more; such a row counts as bad.
        if (entry && groups[entry->length].size() < kMaxGroupSize) {
            groups[entry->length].push_back(*entry);
        } else if (formatted.firstBadRow == 0) {
            formatted.firstBadRow = k + 1;
        }
    }
    formatted.bytes = EncoderTableBytes(groups);
    return formatted;
}

std::optional<std::vector<EncoderEntry>> ReadEncoderEntries(std::string_view table) {
    std::vector<EncoderEntry> entries;
    // The first group starts right behind the header, so its offset tells
    // where the slots end.
    std::optional<std::size_t> headerEnd;
    // Until the first used slot is found, the slots may run to the file's end; after that they
    // stop at the first group's offset, which is checked to lie inside the file.
    for (std::size_t length = 0; 2 * length + 2 <= headerEnd.value_or(table.size()); ++length) {
        std::size_t offset = ReadU16At(table, 2 * length);
        if (offset == 0) continue;
        if (!headerEnd) headerEnd = offset;
        // Refuses a used slot 0, a length above 24, a group inside the slots read so far or before
        // the first group, and a group at or past the end.
        if (length == 0 || length > kMaxEncoderCodeLength || offset < 2 * length + 2 || offset < *headerEnd ||
            offset >= table.size()) {
            return std::nullopt;
        }
        std::size_t count = ReadU8At(table, offset);
        // The whole group must fit: a count of 2 at offset 11 needs 20 bytes.
        if (offset + 1 + kRecordSize * count > table.size()) return std::nullopt;
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t record = offset + 1 + kRecordSize * i;
            std::uint32_t packed = ReadU8At(table, record) << 16 | ReadU8At(table, record + 1) << 8 |
                                   ReadU8At(table, record + 2);
            // Shifting back by 24 - length drops any stray bits below the code.
            entries.push_back({packed >> (kMaxEncoderCodeLength - length), static_cast<std::uint8_t>(length),
                               ReadU8At(table, record + 3)});
        }
    }
    return entries;
}

void BuildEncoderTable(AppState& app, const StreamTables& tables) {
    std::string_view textTableName = tables.textTable;
    // The output is created before the text table is read, so an unreadable text table leaves an
    // empty encoder table rather than the earlier one.
    std::optional<OutputFile> output = CreateAllFile(app.ui, app.workDir, tables.encoderTable);
    if (!output) return;
    std::optional<FileBuffer> textTable = ReadAllFile(app.ui, app.workDir, textTableName);
    if (!textTable) return;
    FormattedEncoderTable table = FormatEncoderTable(textTable->view());
    if (table.firstBadRow != 0) {
        app.ui.ReportLeftOut("\"" + DisplayPath(AllFilePath(app.workDir, textTableName)) + "\" 文件中第" +
                             std::to_string(table.firstBadRow) + "行压缩码不对 !");
    }
    output->Write(table.bytes);
}

std::vector<EncoderEntry> LoadEncoderTable(AppState& app, std::string_view name) {
    std::optional<FileBuffer> table = ReadAllFile(app.ui, app.workDir, name);
    if (!table) return {};
    std::optional<std::vector<EncoderEntry>> entries = ReadEncoderEntries(table->view());
    if (!entries) {
        app.ui.ReportFileFailure("\"" + DisplayPath(AllFilePath(app.workDir, name)) + "\" 压缩码表已损坏 !");
        return {};
    }
    return std::move(*entries);
}

StepOutcome OnBuildEncoderTables(AppState& app) {
    if (TablesStillBeingMade(app)) return StepOutcome::kEndedEarly;
    BuildEncoderTable(app, kSingleByteTables);
    BuildEncoderTable(app, kDoubleByteTables);
    // Shown even when a table failed; only the refusal while the tables are still being made ends
    // the step early.
    app.ui.ShowMessage("Get Hfm Code Tab OK");
    return StepOutcome::kCompleted;
}

}  // namespace quendra
