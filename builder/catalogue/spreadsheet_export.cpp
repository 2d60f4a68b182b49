#include "spreadsheet_export.h"

#include "cell_rendering.h"
#include "file_routines.h"
#include "host_path.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <span>
#include <vector>

namespace quendra {
namespace {

constexpr int kCatalogueEndColumn = 15;  // O: its first empty cell ends sheet 1
constexpr int kContentEndColumn = 1;     // A: its first empty cell ends sheet 2
constexpr int kContentColumnCount = 3;   // key, content, introduction
constexpr int kUnitTitleColumn = 2;      // B
constexpr int kWordNumberColumn = 3;     // C: an empty cell counts as 0
constexpr int kWordColumn = 4;           // D: marks a word row
// The fields of a word line: columns M, F, I, L, C, D, E, G, H, J, K.
constexpr std::array kWordLineColumns{13, 6, 9, 12, 3, 4, 5, 7, 8, 10, 11};

// One worksheet being exported, with what a message about it names.
struct SheetInExport {
    UserInterface& ui;
    std::string_view workbookPath;
    int position;
    const Worksheet& sheet;
    int emptyAsZeroColumn = 0;  // the column whose empty cells give "0", if any

    bool IsEmpty(int row, int column) const { return sheet.Cell(row, column).kind == CellValue::Kind::kEmpty; }

    // The fields of one row in the given column order. A row is rendered
    // whole before any of it is written, so that a refused cell leaves the
    // text with complete lines only.
    std::optional<std::vector<std::string>> RenderRow(int row, std::span<const int> columns) const {
        std::vector<std::string> fields;
        fields.reserve(columns.size());
        for (int column : columns) {
            CellValue cell = sheet.Cell(row, column);
            std::string field = column == emptyAsZeroColumn ? RenderCellEmptyAsZero(cell) : RenderCell(cell);
            if (std::optional<std::string_view> fault = FieldFault(field)) {
                ui.ShowMessage("cannot export \"" + DisplayPath(workbookPath) + "\": sheet " + std::to_string(position) +
                               ", row " + std::to_string(row) + ", column " + ColumnLetters(column) + " " +
                               std::string(*fault) + "; the export stops before this row");
                return std::nullopt;
            }
            fields.push_back(std::move(field));
        }
        return fields;
    }
};

// Where an export of one worksheet into one text ended.
enum class SheetResult { kWritten, kTextNotCreated, kStepEnded };

void WriteLine(OutputFile& text, const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += '\t';
        line += fields[i];
    }
    line += "\r\n";
    text.Write(line);
}

std::unique_ptr<Workbook> OpenForExport(UserInterface& ui, const WorkbookOpener& open, std::string_view path) {
    std::string error;
    std::unique_ptr<Workbook> workbook = open(path, error);
    if (!workbook) ui.ShowMessage(error);
    return workbook;
}

const Worksheet* OpenSheet(UserInterface& ui, Workbook& workbook, int position) {
    std::string error;
    const Worksheet* sheet = workbook.Sheet(position, error);
    if (sheet == nullptr) ui.ShowMessage(error);
    return sheet;
}

// Creates the text, then writes the sheet's rows from row 1 on, each with
// its first `columnCount` cells, up to the first row whose ending cell is
// empty.
SheetResult ExportCatalogueSheet(AppState& app, Workbook& workbook, std::string_view workbookPath, int position,
                                 std::string_view textName, int endColumn, int columnCount) {
    std::optional<OutputFile> text = CreateAllFile(app.ui, app.workDir, textName);
    if (!text) return SheetResult::kTextNotCreated;
    const Worksheet* sheet = OpenSheet(app.ui, workbook, position);
    if (sheet == nullptr) return SheetResult::kStepEnded;
    SheetInExport source{app.ui, workbookPath, position, *sheet};
    std::vector<int> columns(static_cast<std::size_t>(std::max(columnCount, 0)));
    std::iota(columns.begin(), columns.end(), 1);
    int rowCount = sheet->UsedRowCount();
    for (int row = 1; row <= rowCount && !source.IsEmpty(row, endColumn); ++row) {
        std::optional<std::vector<std::string>> fields = source.RenderRow(row, columns);
        if (!fields) return SheetResult::kStepEnded;
        WriteLine(*text, *fields);
    }
    return SheetResult::kWritten;
}

// A unit whose line is still open. Its line is written whole once its word
// count is known, so that "A.txt" never ends in half a line.
struct OpenUnit {
    std::string title;
    int firstWord = 0;
    int wordCount = 0;
};

void WriteUnitLine(OutputFile& units, const OpenUnit& unit) {
    WriteLine(units, {unit.title, std::to_string(unit.firstWord), std::to_string(unit.wordCount)});
}

// Rows from 2 on: a word line for each row with column D filled, a unit
// line for each row with column B filled. False when a cell was refused.
bool WalkVocabulary(const SheetInExport& source, OutputFile& words, OutputFile& units) {
    const std::array titleColumn{kUnitTitleColumn};
    int nextWord = 1;
    std::optional<OpenUnit> unit;
    int rowCount = source.sheet.UsedRowCount();
    for (int row = 2; row <= rowCount; ++row) {
        std::optional<std::vector<std::string>> title;
        std::optional<std::vector<std::string>> word;
        bool refused = (!source.IsEmpty(row, kUnitTitleColumn) && !(title = source.RenderRow(row, titleColumn))) ||
                       (!source.IsEmpty(row, kWordColumn) && !(word = source.RenderRow(row, kWordLineColumns)));
        if (refused) {
            // Both texts keep what the rows before this one gave.
            if (unit) WriteUnitLine(units, *unit);
            return false;
        }
        if (title) {
            if (unit) WriteUnitLine(units, *unit);
            unit = OpenUnit{std::move(title->front()), nextWord, 0};
        }
        if (word) {
            WriteLine(words, *word);
            ++nextWord;
            if (unit) ++unit->wordCount;
        }
    }
    if (unit) WriteUnitLine(units, *unit);
    return true;
}

}  // namespace

ExportOutcome ExportCatalogueWorkbook(AppState& app, std::string_view workbookPath, std::string_view textName,
                                      int columnCount, const WorkbookOpener& open) {
    std::unique_ptr<Workbook> workbook = OpenForExport(app.ui, open, workbookPath);
    if (!workbook) return ExportOutcome::kStepEnded;
    SheetResult result =
        ExportCatalogueSheet(app, *workbook, workbookPath, 1, textName, kCatalogueEndColumn, columnCount);
    if (result == SheetResult::kWritten) {
        result = ExportCatalogueSheet(app, *workbook, workbookPath, 2, "目录内容.txt", kContentEndColumn,
                                      kContentColumnCount);
    }
    return result == SheetResult::kStepEnded ? ExportOutcome::kStepEnded : ExportOutcome::kReturned;
}

ExportOutcome ExportVocabularyWorkbook(AppState& app, std::string_view workbookPath, std::string_view textName,
                                       const WorkbookOpener& open) {
    std::unique_ptr<Workbook> workbook = OpenForExport(app.ui, open, workbookPath);
    if (!workbook) return ExportOutcome::kStepEnded;
    std::optional<OutputFile> words = CreateAllFile(app.ui, app.workDir, textName);
    if (!words) return ExportOutcome::kReturned;
    std::optional<OutputFile> units = CreateAllFile(app.ui, app.workDir, "A.txt");
    if (!units) return ExportOutcome::kReturned;
    const Worksheet* sheet = OpenSheet(app.ui, *workbook, 1);
    if (sheet == nullptr) return ExportOutcome::kStepEnded;
    SheetInExport source{app.ui, workbookPath, 1, *sheet, kWordNumberColumn};
    return WalkVocabulary(source, *words, *units) ? ExportOutcome::kReturned : ExportOutcome::kStepEnded;
}

}  // namespace quendra
