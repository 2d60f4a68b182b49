// Turns the catalogue workbook and the vocabulary workbook into the plain
// texts in "all" that every later step reads instead of a workbook.
#pragma once

#include "app_state.h"
#include "workbook.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quendra {

// How an export leaves its caller. kReturned: the export ran to its end or
// stopped after a message of its own (an output text could not be created
// or written), and the caller goes on. kStepEnded: the workbook could not be
// read or holds a cell that cannot be exported; the message is shown, and
// the calling step ends at once without its end message. A refused cell
// leaves every text as the last run wrote it.
enum class [[nodiscard]] ExportOutcome { kReturned, kStepEnded };

using WorkbookOpener = std::function<std::unique_ptr<Workbook>(std::string_view gbkPath, std::string& error)>;

// Sheet 1 into `textName` (the first `columnCount` columns, up to the first
// row whose column O is empty), then sheet 2 into "目录内容.txt" (columns A
// to C, up to the first row whose column A is empty).
ExportOutcome ExportCatalogueWorkbook(AppState& app, std::string_view workbookPath, std::string_view textName,
                                      int columnCount, const WorkbookOpener& open = OpenWorkbook);

// Sheet 1 from row 2 on: one line per word row (column D filled) into
// `textName`, one line per unit row (column B filled) into "A.txt". The
// message on a refused cell ends with `refusalNote`, what the caller has
// made of the texts of an earlier run.
ExportOutcome ExportVocabularyWorkbook(AppState& app, std::string_view workbookPath, std::string_view textName,
                                       std::string_view refusalNote, const WorkbookOpener& open = OpenWorkbook);

}  // namespace quendra
