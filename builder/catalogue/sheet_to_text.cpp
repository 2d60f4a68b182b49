#include "sheet_to_text.h"

#include "gbk_path.h"
#include "host_path.h"
#include "intermediate_files.h"

namespace quendra {
namespace {

// The path field holds at most this many bytes.
constexpr std::size_t kMaxSheetPathBytes = 999;

}  // namespace

StepOutcome OnSheetToText(AppState& app, const WorkbookOpener& open) {
    WaitCursor waitCursor(app.ui);
    const std::string& path = app.sheetPath;
    if (path.empty()) {
        waitCursor.End();
        app.ui.ShowMessage("请选择需要处理的文件！");
        return StepOutcome::kEndedEarly;
    }
    if (!HasExtension(path, ".xls")) {
        waitCursor.End();
        app.ui.ShowMessage("输入的文件不是xls的扩展名的Excel文件！");
        return StepOutcome::kEndedEarly;
    }
    if (path.size() > kMaxSheetPathBytes) {
        waitCursor.End();
        app.ui.ShowMessage(" the path is too long! " + DisplayPath(path));
        return StepOutcome::kEndedEarly;
    }
    if (ExportCatalogueWorkbook(app, path, kCatalogueTextFile, 16, open) == ExportOutcome::kStepEnded) {
        return StepOutcome::kEndedEarly;
    }
    waitCursor.End();
    app.ui.ShowMessage("OK");
    return StepOutcome::kCompleted;
}

}  // namespace quendra
