#include "biff8_sheet.h"

#include "biff_records.h"
#include "little_endian.h"
#include "text_encoding.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace quendra {
namespace {

constexpr uint16_t kSpecialResult = 0xFFFF;  // in the top bytes of a formula's result
constexpr uint8_t kStringResult = 0;
constexpr uint8_t kEmptyStringResult = 3;

uint64_t CellKey(uint64_t row, uint64_t column) { return row << 32 | column; }

std::u32string OutsideGbkOf(const std::unordered_map<uint32_t, std::u32string>& outsideGbk, uint32_t text) {
    auto found = outsideGbk.find(text);
    return found == outsideGbk.end() ? std::u32string() : found->second;
}

// An RK value: a 30-bit integer or the top 30 bits of a double, perhaps
// to be divided by 100.
double DecodeRk(uint32_t rk) {
    double value = 0;
    if (rk & 0x02) {
        value = static_cast<int32_t>(rk) >> 2;
    } else {
        uint64_t bits = static_cast<uint64_t>(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

}  // namespace

class Biff8SheetReader {
public:
    Biff8SheetReader(std::string_view stream, Biff8Worksheet& sheet, std::string& damage)
        : stream_(stream), sheet_(sheet), damage_(damage) {}

    bool Read(uint32_t offset);

private:
    using Stored = Biff8Worksheet::Stored;

    bool Fail(const char* what) {
        damage_ = what;
        return false;
    }
    bool ReadCellRecord(const BiffRecord& record, BiffRecordReader& records);
    bool ReadFormula(std::string_view data);
    bool ReadOwnText(std::string_view data, BiffRecordReader& records, size_t into);
    void AddNumber(std::string_view data, size_t at, uint16_t row, uint32_t column, double number);
    void Add(uint16_t row, uint32_t column, Stored kind, uint32_t text = 0, double number = 0);
    void AddBlank(uint16_t row);
    void CountRow(uint16_t row);
    void Finish();

    std::string_view stream_;
    Biff8Worksheet& sheet_;
    std::string& damage_;
    std::optional<size_t> pendingFormulaText_;  // own text awaiting its STRING record
    std::optional<uint16_t> lastRow_;  // none until a cell, even a blank one, is read
};

// Embedded substreams (charts on the sheet) have BOF and EOF of their own;
// only cells at the sheet's own level count.
bool Biff8SheetReader::Read(uint32_t offset) {
    if (offset >= stream_.size()) return Fail("a worksheet lies beyond the end of the workbook stream");
    BiffRecordReader records(stream_, offset);
    BiffRecord record;
    if (!records.Next(record) || record.type != biff::kBof) {
        return Fail("a worksheet does not begin where the workbook says");
    }
    int depth = 1;
    while (records.Next(record)) {
        if (record.type == biff::kBof) {
            ++depth;
        } else if (record.type == biff::kEof) {
            if (--depth == 0) {
                Finish();
                return true;
            }
        } else if (depth == 1 && !ReadCellRecord(record, records)) {
            return false;
        }
    }
    return Fail(records.damaged() ? "a record runs past the end of the workbook stream"
                                  : "the workbook stream ends inside a worksheet");
}

bool Biff8SheetReader::ReadCellRecord(const BiffRecord& record, BiffRecordReader& records) {
    std::string_view data = record.data;
    auto tooShort = [&](size_t minimum) { return data.size() < minimum; };
    uint16_t row = data.size() >= 2 ? ReadU16At(data, 0) : 0;
    uint16_t column = data.size() >= 4 ? ReadU16At(data, 2) : 0;
    switch (record.type) {
        case biff::kLabelSst: {
            if (tooShort(10)) return Fail("a text cell is too short");
            uint32_t index = ReadU32At(data, 6);
            if (index >= sheet_.globals_.sharedStrings.size()) {
                return Fail("a text cell refers to a shared string that does not exist");
            }
            Add(row, column, Stored::kSharedText, index);
            return true;
        }
        case biff::kLabel:
        case biff::kRString:
            if (tooShort(6)) return Fail("a text cell is too short");
            Add(row, column, Stored::kOwnText, static_cast<uint32_t>(sheet_.ownTexts_.size()));
            sheet_.ownTexts_.emplace_back();
            return ReadOwnText(data.substr(6), records, sheet_.ownTexts_.size() - 1) ||
                   Fail("a text cell is damaged");
        case biff::kNumber:
            if (tooShort(14)) return Fail("a number cell is too short");
            AddNumber(data, 4, row, column, ReadDoubleAt(data, 6));
            return true;
        case biff::kRk:
            if (tooShort(10)) return Fail("a number cell is too short");
            AddNumber(data, 4, row, column, DecodeRk(ReadU32At(data, 6)));
            return true;
        case biff::kMulRk:
            if (tooShort(12) || (data.size() - 6) % 6 != 0) return Fail("a row of number cells is damaged");
            for (size_t i = 0; i < (data.size() - 6) / 6; ++i) {
                AddNumber(data, 4 + 6 * i, row, column + static_cast<uint32_t>(i), DecodeRk(ReadU32At(data, 6 + 6 * i)));
            }
            return true;
        case biff::kBlank:
            if (tooShort(6)) return Fail("a blank cell is too short");
            AddBlank(row);
            return true;
        case biff::kMulBlank:
            if (tooShort(8) || data.size() % 2 != 0) return Fail("a row of blank cells is damaged");
            AddBlank(row);
            return true;
        case biff::kBoolErr:
            if (tooShort(8)) return Fail("a boolean or error cell is too short");
            Add(row, column, Stored::kOther);
            return true;
        case biff::kFormula:
        case biff::kOldFormula:
            return ReadFormula(data);
        case biff::kString: {
            if (!pendingFormulaText_) return true;
            size_t into = *pendingFormulaText_;
            pendingFormulaText_.reset();
            return ReadOwnText(data, records, into) || Fail("a formula's text result is damaged");
        }
        default:
            return true;
    }
}

// A formula counts by its cached result: a number, or behind the 0xFFFF
// marker a text (in the STRING record that follows), a boolean, an error
// or an empty text.
bool Biff8SheetReader::ReadFormula(std::string_view data) {
    if (data.size() < 14) return Fail("a formula cell is too short");
    uint16_t row = ReadU16At(data, 0);
    uint16_t column = ReadU16At(data, 2);
    pendingFormulaText_.reset();
    if (ReadU16At(data, 12) != kSpecialResult) {
        AddNumber(data, 4, row, column, ReadDoubleAt(data, 6));
        return true;
    }
    uint8_t type = ReadU8At(data, 6);
    if (type != kStringResult && type != kEmptyStringResult) {
        Add(row, column, Stored::kOther);
        return true;
    }
    Add(row, column, Stored::kOwnText, static_cast<uint32_t>(sheet_.ownTexts_.size()));
    sheet_.ownTexts_.emplace_back();
    if (type == kStringResult) pendingFormulaText_ = sheet_.ownTexts_.size() - 1;
    return true;
}

bool Biff8SheetReader::ReadOwnText(std::string_view data, BiffRecordReader& records, size_t into) {
    std::vector<std::string_view> segments{data};
    records.TakeContinues(segments);
    ContinuedReader reader(std::move(segments));
    std::u16string text;
    if (!reader.ReadString(text)) return false;
    std::u32string outsideGbk;
    sheet_.ownTexts_[into] = Utf16ToGbk(text, outsideGbk);
    if (!outsideGbk.empty()) sheet_.ownOutsideGbk_.insert_or_assign(static_cast<uint32_t>(into), std::move(outsideGbk));
    return true;
}

// The XF index at `at` decides whether the number is a plain number or a
// date, time or money amount.
void Biff8SheetReader::AddNumber(std::string_view data, size_t at, uint16_t row, uint32_t column, double number) {
    uint16_t xf = ReadU16At(data, at);
    const std::vector<NumberFormatKind>& formats = sheet_.globals_.formatByXf;
    bool plain = xf >= formats.size() || formats[xf] == NumberFormatKind::kPlain;
    Add(row, column, plain ? Stored::kNumber : Stored::kOther, 0, number);
}

void Biff8SheetReader::Add(uint16_t row, uint32_t column, Stored kind, uint32_t text, double number) {
    sheet_.cells_.push_back({CellKey(row, column), kind, text, number});
    CountRow(row);
}

// A formatted blank cell reads as empty, as a cell that is not there: it
// only counts for the used range. A sheet formatted to its last row keeps
// no more than the cells that hold something.
void Biff8SheetReader::AddBlank(uint16_t row) { CountRow(row); }

void Biff8SheetReader::CountRow(uint16_t row) { lastRow_ = std::max(lastRow_.value_or(0), row); }

// Sorts the cells for lookup; where a cell was written twice the later
// record wins.
void Biff8SheetReader::Finish() {
    auto& cells = sheet_.cells_;
    std::ranges::stable_sort(cells, {}, &Biff8Worksheet::StoredCell::key);
    size_t kept = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i + 1 < cells.size() && cells[i + 1].key == cells[i].key) continue;
        cells[kept++] = cells[i];
    }
    cells.resize(kept);
    cells.shrink_to_fit();
    sheet_.lastUsedRow_ = lastRow_ ? *lastRow_ + 1 : 0;
}

std::unique_ptr<Biff8Worksheet> Biff8Worksheet::Read(std::string_view stream, uint32_t offset,
                                                     const WorkbookGlobals& globals, std::string& damage) {
    std::unique_ptr<Biff8Worksheet> sheet(new Biff8Worksheet(globals));
    if (!Biff8SheetReader(stream, *sheet, damage).Read(offset)) return nullptr;
    return sheet;
}

CellValue Biff8Worksheet::Cell(int row, int column) const {
    CellValue value;
    if (row < 1 || column < 1) return value;
    uint64_t key = CellKey(static_cast<uint64_t>(row - 1), static_cast<uint64_t>(column - 1));
    auto found = std::ranges::lower_bound(cells_, key, {}, &StoredCell::key);
    if (found == cells_.end() || found->key != key) return value;
    switch (found->kind) {
        case Stored::kNumber:
            value.kind = CellValue::Kind::kNumber;
            value.number = found->number;
            break;
        case Stored::kOther:
            value.kind = CellValue::Kind::kOther;
            break;
        case Stored::kSharedText:
            value.kind = CellValue::Kind::kText;
            value.text = globals_.sharedStrings[found->text];
            value.outsideGbk = OutsideGbkOf(globals_.sharedOutsideGbk, found->text);
            break;
        case Stored::kOwnText:
            value.kind = CellValue::Kind::kText;
            value.text = ownTexts_[found->text];
            value.outsideGbk = OutsideGbkOf(ownOutsideGbk_, found->text);
            break;
    }
    return value;
}

}  // namespace quendra
