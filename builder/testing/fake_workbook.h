// An in-memory workbook for the export's tests: sheets of cells set by row
// and column letter, and an opener that hands it out or fails.
#pragma once

#include "spreadsheet_export.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quendra::testing {

class FakeWorksheet final : public Worksheet {
public:
    // `column` is the column's letter, 'A' to 'Z'.
    // `outsideGbk`: the characters that the reader wrote as "?" in `text`.
    FakeWorksheet& Text(int row, char column, std::string text, std::u32string outsideGbk = {}) {
        return Set(row, column, {CellValue::Kind::kText, 0, std::move(text), std::move(outsideGbk)});
    }
    FakeWorksheet& Number(int row, char column, double number) {
        return Set(row, column, {CellValue::Kind::kNumber, number, {}, {}});
    }
    FakeWorksheet& Other(int row, char column) { return Set(row, column, {CellValue::Kind::kOther, 0, {}, {}}); }
    // The last used row where it is not the last filled one: blank cells
    // below it, or a reader that stops before it.
    FakeWorksheet& UsedTo(int row) {
        lastUsedRow_ = row;
        return *this;
    }

    int LastUsedRow() const override { return lastUsedRow_; }
    CellValue Cell(int row, int column) const override {
        auto cell = cells_.find({row, column});
        return cell == cells_.end() ? CellValue{} : cell->second;
    }

private:
    FakeWorksheet& Set(int row, char column, CellValue value) {
        cells_[{row, column - 'A' + 1}] = std::move(value);
        lastUsedRow_ = std::max(lastUsedRow_, row);
        return *this;
    }

    std::map<std::pair<int, int>, CellValue> cells_;
    int lastUsedRow_ = 0;
};

class FakeWorkbook final : public Workbook {
public:
    explicit FakeWorkbook(std::vector<FakeWorksheet> sheets) : sheets_(std::move(sheets)) {}

    const Worksheet* Sheet(int position, std::string& error) override {
        if (position < 1 || position > static_cast<int>(sheets_.size())) {
            error = "no sheet " + std::to_string(position);
            return nullptr;
        }
        return &sheets_[static_cast<std::size_t>(position - 1)];
    }

private:
    std::vector<FakeWorksheet> sheets_;
};

// Opens a copy of the given sheets whatever the path; with no sheets at all
// it fails as a file that is not a workbook does.
inline WorkbookOpener FakeOpener(std::vector<FakeWorksheet> sheets) {
    return [sheets = std::move(sheets)](std::string_view, std::string& error) -> std::unique_ptr<Workbook> {
        if (sheets.empty()) {
            error = "not a workbook";
            return nullptr;
        }
        return std::make_unique<FakeWorkbook>(sheets);
    };
}

}  // namespace quendra::testing
