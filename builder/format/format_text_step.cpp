#include "format_text_step.h"

#include "catalogue_walk.h"
#include "display_names.h"
#include "file_routines.h"
#include "formatter_state.h"
#include "intermediate_files.h"
#include "media_store.h"
#include "media_types.h"
#include "text_places.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace quendra {
namespace {

// The step's eight files: six the writers share in the step state, two
// its own.
struct StepFiles {
    std::optional<OutputFile> version;  // "Version.txt"
    std::optional<OutputFile> cover;    // "Fenmian.txt"
};

using FileSlot = std::pair<std::string_view, std::optional<OutputFile>*>;

// Closes the files in this order; false when a write to one of them failed,
// which its closing has reported.
bool CloseStepFiles(StepState& step, StepFiles& own) {
    const std::array<std::optional<OutputFile>*, 8> order{&step.libraryFile,    &step.questionFile, &step.mediaStoreFile,
                                                          &step.menuFile,       &step.labOffsetFile, &own.version,
                                                          &own.cover,           &step.placeFile};
    bool written = true;
    for (std::optional<OutputFile>* file : order) {
        if (*file && !(*file)->Close()) written = false;
        file->reset();
    }
    return written;
}

bool CreateStepFiles(StepState& step, StepFiles& own) {
    const std::array<FileSlot, 8> files{{
        {kVersionFile, &own.version},
        {kMenuTextFile, &step.menuFile},
        {kLibraryTextFile, &step.libraryFile},
        {kQuestionTextFile, &step.questionFile},
        {kLabOffsetFile, &step.labOffsetFile},
        {kMediaStoreFile, &step.mediaStoreFile},
        {kCoverRecordFile, &own.cover},
        {kTextPlacesFile, &step.placeFile},
    }};
    for (const auto& [name, file] : files) {
        *file = CreateAllFile(step.ui, step.workDir, name);
        if (!*file) {
            step.ui.ShowMessage("新建文件失败!");
            CloseStepFiles(step, own);
            return false;
        }
    }
    return true;
}

// A png cover is the store's first record; "Fenmian.txt" holds its offset.
// A cover that cannot be opened leaves both empty.
void PackCover(StepState& step, OutputFile& coverFile, std::string_view coverPath) {
    if (coverPath.empty()) return;
    if (MediaTypeOf(coverPath) != kPngMediaType) {
        step.ui.ReportLeftOut("封面图片不为png图片, 封面将不进行处理!");
        return;
    }
    std::uint32_t offset = MediaStorePosition(step);
    if (PackMediaFile(step, coverPath)) coverFile.Write(std::to_string(offset));
}

}  // namespace

StepOutcome OnFormatText(AppState& app) {
    StepState step(app.ui, app.workDir);
    step.sheetDir = SpreadsheetFolder(app.sheetPath);
    if (step.sheetDir.empty()) {
        app.ui.ShowMessage("没有输入Excel文件！");
        return StepOutcome::kEndedEarly;
    }
    StepFiles own;
    if (!CreateStepFiles(step, own)) return StepOutcome::kEndedEarly;
    PackCover(step, *own.cover, app.coverPath);

    std::optional<FileBuffer> catalogue = ReadAllFile(app.ui, app.workDir, kCatalogueTextFile);
    if (!catalogue || !LoadDisplayNameConfig(step)) {
        app.ui.ShowMessage("打开文件失败!");
        CloseStepFiles(step, own);
        return StepOutcome::kEndedEarly;
    }

    WaitCursor waitCursor(app.ui);
    FormatterState formatter;
    CatalogueWalk walk{step, formatter, *own.version, app.sheetPath};
    WalkEnd end = WalkCatalogueRows(walk, catalogue->view());
    catalogue.reset();
    step.configText.clear();
    bool written = CloseStepFiles(step, own);
    waitCursor.End();
    if (end == WalkEnd::kStepEnds || !written) return StepOutcome::kEndedEarly;
    app.ui.ShowMessage("OK");
    return StepOutcome::kCompleted;
}

}  // namespace quendra
