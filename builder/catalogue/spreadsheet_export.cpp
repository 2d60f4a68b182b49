#include "spreadsheet_export.h"

#include "cell_rendering.h"
#include "file_routines.h"
#include "host_path.h"
#include "intermediate_files.h"
#include "text_encoding.h"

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

using Line = std::vector<std::string>;  // the fields of one line
using Lines = std::vector<Line>;

// What the catalogue export says after a refused cell.
constexpr std::string_view kCatalogueRefusalNote = "the texts are left as they were";

// One worksheet being exported, with what a message about it names.
struct SheetInExport {
    UserInterface& ui;
    std::string_view workbookPath;
    int position;
    const Worksheet& sheet;
    std::optional<std::size_t> maxFieldBytes;  // the longest field the text may hold, if any
    std::string_view refusalNote;              // what a refused cell leaves, said after it
    int emptyAsZeroColumn = 0;                 // the column whose empty cells give "0", if any

    bool IsEmpty(int row, int column) const { return sheet.Cell(row, column).kind == CellValue::Kind::kEmpty; }

    // "\"<workbook>\": sheet 1, row 5, column H"
    std::string CellPlace(int row, int column) const {
        return "\"" + DisplayPath(workbookPath) + "\": sheet " + std::to_string(position) + ", row " +
               std::to_string(row) + ", column " + ColumnLetters(column);
    }

    // The fields of one row in the given column order; nothing, after a
    // message, when a cell cannot stand in a line.
    std::optional<Line> RenderRow(int row, std::span<const int> columns) const {
        Line fields;
        fields.reserve(columns.size());
        for (int column : columns) {
            std::optional<std::string> field = RenderField(row, column);
            if (!field) return std::nullopt;
            fields.push_back(std::move(*field));
        }
        return fields;
    }

    // A character that GBK cannot hold, or a broken one, is written as "?"
    // and a control byte is dropped, which the editor is told.
    std::optional<std::string> RenderField(int row, int column) const {
        CellValue cell = sheet.Cell(row, column);
        std::string field = column == emptyAsZeroColumn ? RenderCellEmptyAsZero(cell) : RenderCell(cell);
        if (std::optional<std::string> fault = FieldFault(field, maxFieldBytes)) {
            ui.ShowMessage("cannot export " + CellPlace(row, column) + " " + *fault + "; " + std::string(refusalNote));
            return std::nullopt;
        }
        ReportQuestionMarks(row, column, cell.outsideGbk);
        if (std::string dropped = DropControlBytes(field); !dropped.empty()) {
            ui.ShowMessage(CellPlace(row, column) + " holds the control byte(s) " + dropped + ": left out");
        }
        return field;
    }

    void ReportQuestionMarks(int row, int column, std::u32string_view outsideGbk) const {
        std::u32string characters;
        std::u32string broken;
        for (char32_t character : outsideGbk) (IsSurrogate(character) ? broken : characters) += character;
        if (!characters.empty()) {
            ui.ShowMessage(CellPlace(row, column) + " holds " + CharactersForMessage(characters) +
                           ", which GBK cannot hold: written as \"?\"");
        }
        if (!broken.empty()) {
            ui.ShowMessage(CellPlace(row, column) + " holds a character that is not valid (half of a UTF-16 pair, " +
                           CharactersForMessage(broken) + "): written as \"?\"");
        }
    }
};

// Writes the lines, TAB-separated, each ending in CR LF.
void WriteLines(OutputFile& text, const Lines& lines) {
    for (const Line& fields : lines) {
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) line += '\t';
            line += fields[i];
        }
        line += "\r\n";
        text.Write(line);
    }
}

std::unique_ptr<Workbook> OpenForExport(UserInterface& ui, const WorkbookOpener& open, std::string_view path) {
    std::string error;
    std::unique_ptr<Workbook> workbook = open(path, error);
    if (!workbook) ui.ShowMessage(error);
    return workbook;
}

// Whether a row below a sheet's end holds something written for the sheet:
// a cell that is not blank in its ending column or in an exported column
// after the first (an editor may number rows in the first ahead of them).
bool HoldsCells(const SheetInExport& source, int row, int endColumn, int columnCount) {
    auto holds = [&](int column) {
        return RenderCell(source.sheet.Cell(row, column)).find_first_not_of(' ') != std::string::npos;
    };
    if (holds(endColumn)) return true;
    for (int column = 2; column <= columnCount; ++column) {
        if (holds(column)) return true;
    }
    return false;
}

// The rows from `endRow` on are not read: where any of them holds cells,
// they are left out, which the editor is told.
void ReportRowsAfterTheEnd(const SheetInExport& source, int endRow, int endColumn, int columnCount) {
    int rowCount = source.sheet.LastUsedRow();
    int holding = 0;
    for (int row = endRow; row <= rowCount; ++row) {
        if (HoldsCells(source, row, endColumn, columnCount)) ++holding;
    }
    if (holding == 0) return;
    source.ui.ReportLeftOut(source.CellPlace(endRow, endColumn) + " is empty and ends the sheet; " +
                            std::to_string(holding) + " row(s) from there on hold cells and are left out");
}

// The rows of a sheet from row 1 on, each with its first `columnCount`
// cells, up to the first row whose ending cell is empty; nothing when a
// cell was refused.
std::optional<Lines> RenderCatalogueSheet(const SheetInExport& source, int endColumn, int columnCount) {
    std::vector<int> columns(static_cast<std::size_t>(std::max(columnCount, 0)));
    std::iota(columns.begin(), columns.end(), 1);
    Lines lines;
    int rowCount = source.sheet.LastUsedRow();
    int row = 1;
    for (; row <= rowCount && !source.IsEmpty(row, endColumn); ++row) {
        std::optional<Line> fields = source.RenderRow(row, columns);
        if (!fields) return std::nullopt;
        lines.push_back(std::move(*fields));
    }
    ReportRowsAfterTheEnd(source, row, endColumn, columnCount);
    return lines;
}

// A unit line waits for its word count.
struct OpenUnit {
    std::string title;
    int firstWord = 0;
    int wordCount = 0;

    Line AsLine() const { return {title, std::to_string(firstWord), std::to_string(wordCount)}; }
};

struct VocabularyTexts {
    Lines words;
    Lines units;
};

// Rows from 2 on: a word line for each row with column D filled, a unit
// line for each row with column B filled. Nothing when a cell was refused.
std::optional<VocabularyTexts> RenderVocabulary(const SheetInExport& source) {
    const std::array titleColumn{kUnitTitleColumn};
    VocabularyTexts texts;
    std::optional<OpenUnit> unit;
    int rowCount = source.sheet.LastUsedRow();
    for (int row = 2; row <= rowCount; ++row) {
        if (!source.IsEmpty(row, kUnitTitleColumn)) {
            std::optional<Line> title = source.RenderRow(row, titleColumn);
            if (!title) return std::nullopt;
            if (unit) texts.units.push_back(unit->AsLine());
            unit = OpenUnit{std::move(title->front()), static_cast<int>(texts.words.size()) + 1, 0};
        }
        if (source.IsEmpty(row, kWordColumn)) continue;
        std::optional<Line> word = source.RenderRow(row, kWordLineColumns);
        if (!word) return std::nullopt;
        texts.words.push_back(std::move(*word));
        if (unit) ++unit->wordCount;
    }
    if (unit) texts.units.push_back(unit->AsLine());
    return texts;
}

// One text of the catalogue export: its lines, or why its sheet cannot be
// read, which ends the step once the text is created.
struct CatalogueText {
    std::string_view name;
    std::optional<Lines> lines;
    std::string sheetError;
};

// How a sheet of the catalogue workbook becomes its text.
struct CatalogueSheet {
    std::string_view textName;
    int endColumn;
    int columnCount;
    std::optional<std::size_t> maxFieldBytes;
};

// Renders the sheets in order, up to the first that is missing; nothing
// when a cell was refused.
std::optional<std::vector<CatalogueText>> RenderCatalogueTexts(UserInterface& ui, Workbook& workbook,
                                                                std::string_view workbookPath,
                                                                std::span<const CatalogueSheet> sheets) {
    std::vector<CatalogueText> texts;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        int position = static_cast<int>(i) + 1;
        CatalogueText& text = texts.emplace_back(CatalogueText{sheets[i].textName, std::nullopt, {}});
        const Worksheet* sheet = workbook.Sheet(position, text.sheetError);
        if (sheet == nullptr) break;
        text.lines = RenderCatalogueSheet(
            {ui, workbookPath, position, *sheet, sheets[i].maxFieldBytes, kCatalogueRefusalNote},
            sheets[i].endColumn, sheets[i].columnCount);
        if (!text.lines) return std::nullopt;
    }
    return texts;
}

// Creates, writes and closes each text in turn; a text whose sheet is
// missing is left created and empty, and ends the step.
ExportOutcome WriteCatalogueTexts(AppState& app, const std::vector<CatalogueText>& texts) {
    for (const CatalogueText& text : texts) {
        std::optional<OutputFile> file = CreateAllFile(app.ui, app.workDir, text.name);
        if (!file) return ExportOutcome::kReturned;
        if (!text.lines) {
            app.ui.ShowMessage(text.sheetError);
            return ExportOutcome::kStepEnded;
        }
        WriteLines(*file, *text.lines);
        // One that cannot be written ends the export, as one that cannot be created.
        if (!file->Close()) return ExportOutcome::kReturned;
    }
    return ExportOutcome::kReturned;
}

}  // namespace

// Every row of both sheets is rendered before any text is touched, so that
// a refused cell leaves the texts of the last run as they were.
ExportOutcome ExportCatalogueWorkbook(AppState& app, std::string_view workbookPath, std::string_view textName,
                                      int columnCount, const WorkbookOpener& open) {
    std::unique_ptr<Workbook> workbook = OpenForExport(app.ui, open, workbookPath);
    if (!workbook) return ExportOutcome::kStepEnded;
    const CatalogueSheet sheets[] = {{textName, kCatalogueEndColumn, columnCount, kMaxCatalogueFieldBytes},
                                     {kDescriptionsTextFile, kContentEndColumn, kContentColumnCount, std::nullopt}};
    std::optional<std::vector<CatalogueText>> texts = RenderCatalogueTexts(app.ui, *workbook, workbookPath, sheets);
    if (!texts) return ExportOutcome::kStepEnded;
    return WriteCatalogueTexts(app, *texts);
}

// The sheet is rendered whole before the texts are created, as above;
// what a refused cell leaves is the caller's to say.
ExportOutcome ExportVocabularyWorkbook(AppState& app, std::string_view workbookPath, std::string_view textName,
                                       std::string_view refusalNote, const WorkbookOpener& open) {
    std::unique_ptr<Workbook> workbook = OpenForExport(app.ui, open, workbookPath);
    if (!workbook) return ExportOutcome::kStepEnded;
    std::string sheetError;
    const Worksheet* sheet = workbook->Sheet(1, sheetError);
    std::optional<VocabularyTexts> texts;
    if (sheet != nullptr) {
        texts = RenderVocabulary({app.ui, workbookPath, 1, *sheet, std::nullopt, refusalNote, kWordNumberColumn});
        if (!texts) return ExportOutcome::kStepEnded;
    }
    std::optional<OutputFile> words = CreateAllFile(app.ui, app.workDir, textName);
    if (!words) return ExportOutcome::kReturned;
    std::optional<OutputFile> units = CreateAllFile(app.ui, app.workDir, kVocabularyUnitsFile);
    if (!units) return ExportOutcome::kReturned;
    if (!texts) {
        app.ui.ShowMessage(sheetError);
        return ExportOutcome::kStepEnded;
    }
    WriteLines(*words, texts->words);
    WriteLines(*units, texts->units);
    // A text that cannot be written is reported as it closes; the caller goes
    // on, as after a text that cannot be created.
    static_cast<void>(words->Close());
    static_cast<void>(units->Close());
    return ExportOutcome::kReturned;
}

}  // namespace quendra
