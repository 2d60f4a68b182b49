// "Excel转文本": the catalogue workbook named in the path field becomes
// "Tovin目录.txt" (sheet 1) and "目录内容.txt" (sheet 2) in "all".
#pragma once

#include "spreadsheet_export.h"
#include "step.h"

namespace quendra {

// Reads the workbook through `open`; the step itself opens .xls files.
StepOutcome OnSheetToText(AppState& app, const WorkbookOpener& open);

inline StepOutcome OnSheetToText(AppState& app) { return OnSheetToText(app, OpenWorkbook); }

}  // namespace quendra
