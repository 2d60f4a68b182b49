// What the spreadsheet export needs of a workbook: sheets by position, the
// last used row and one cell's value at a time, read from the .xls
// file itself; failures carry the reader's description, which the export
// shows as its message.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quendra {

struct CellValue {
    enum class Kind { kEmpty, kNumber, kText, kOther };
    Kind kind = Kind::kEmpty;
    double number = 0;  // for kNumber
    std::string text;   // for kText: GBK, "?" for a character GBK cannot hold
    std::u32string outsideGbk;  // for kText: the characters written as "?", in order
};

class Worksheet {
public:
    virtual ~Worksheet() = default;
    // The last row that holds a cell record, counted from 1 (formatted
    // blank cells count; the DIMENSIONS record, which some writers fill
    // carelessly, and row formats without cells do not); 0 for an empty
    // sheet. Empty rows at the top do not shorten it, as they shorten the
    // used range's row count.
    virtual int LastUsedRow() const = 0;
    // The cell at a row and column of the sheet, both counted from 1
    // (column A is 1). Formulas count by their cached value; booleans,
    // errors and numbers shown as dates, times or money are kOther.
    virtual CellValue Cell(int row, int column) const = 0;
};

class Workbook {
public:
    virtual ~Workbook() = default;
    // The worksheet at a position counted from 1 over the workbook's
    // worksheets: hidden ones and Excel 4 macro sheets included, chart and
    // dialog sheets left out. Read on first demand; null with `error` set
    // when there is none or it cannot be read.
    virtual const Worksheet* Sheet(int position, std::string& error) = 0;
};

// Opens an .xls (BIFF8) workbook at a core path (GBK, '\'), decrypting one
// saved with the default password; null with `error` set (GBK, naming the
// file) when it is missing, damaged, protected by another password or not
// such a workbook.
std::unique_ptr<Workbook> OpenWorkbook(std::string_view gbkPath, std::string& error);
// The same for a workbook already open for reading at its start (the
// descriptor stays the caller's; -1 reads as a file that cannot be read).
// `gbkPath` names it in messages.
std::unique_ptr<Workbook> OpenWorkbookFrom(int descriptor, std::string_view gbkPath, std::string& error);

}  // namespace quendra
