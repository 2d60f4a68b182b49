#include "library_texts.h"

#include "file_routines.h"
#include "host_path.h"
#include "library_line.h"
#include "text_fields.h"

#include <optional>
#include <string>

namespace quendra {
namespace {

// A line whose text line has no switch-marked form: "ZhuKu.txt" changed
// after "格式化主库和题库", or "ZhuKu1_unzip.txt" is not its own.
std::string MissingMarkedLineMessage(const AppState& app, std::size_t lineIndex) {
    return "\"" + DisplayPath(AllFilePath(app.workDir, "ZhuKu.txt")) + "\" 文件中第" + std::to_string(lineIndex + 1) +
           "行的正文在 \"" + DisplayPath(AllFilePath(app.workDir, "ZhuKu1_unzip.txt")) + "\" 中没有对应的行 !";
}

}  // namespace

void FormatLibraryFile(AppState& app, std::string_view source, std::string_view target, LibraryFileMode mode) {
    std::optional<OutputFile> output = CreateAllFile(app.ui, app.workDir, target);
    if (!output) {
        app.ui.ShowMessage("新建文件失败!");
        return;
    }
    std::optional<FileBuffer> input = ReadAllFile(app.ui, app.workDir, source);
    if (!input) {
        app.ui.ShowMessage("打开文件失败!");
        return;
    }
    std::string text;
    text.reserve(input->size());
    for (std::string_view line : CompleteLines(input->view())) {
        LibraryLine libraryLine = SplitLibraryLine(line);
        if (mode == LibraryFileMode::kTextPayloads && !libraryLine.IsText()) continue;
        text += mode == LibraryFileMode::kTextPayloads ? libraryLine.payload : line;
        text += "\n\r\n";
    }
    output->Write(text);
}

StepOutcome OnFormatLibraries(AppState& app) {
    WaitCursor waitCursor(app.ui);
    FormatLibraryFile(app, "ZhuKu.txt", "ZhuKu1.txt", LibraryFileMode::kTextPayloads);
    FormatLibraryFile(app, "Ti.txt", "Ti1.txt", LibraryFileMode::kWholeLines);
    waitCursor.End();
    app.ui.ShowMessage("OK");
    return StepOutcome::kCompleted;
}

StepOutcome OnRestoreMainLibrary(AppState& app) {
    std::optional<OutputFile> output = CreateAllFile(app.ui, app.workDir, "main.txt");
    if (!output) {
        app.ui.ShowMessage("新建文件失败!");
        return StepOutcome::kEndedEarly;
    }
    std::optional<FileBuffer> library = ReadAllFile(app.ui, app.workDir, "ZhuKu.txt");
    std::optional<FileBuffer> marked = library ? ReadAllFile(app.ui, app.workDir, "ZhuKu1_unzip.txt") : std::nullopt;
    if (!marked) {
        app.ui.ShowMessage("打开文件失败!");
        return StepOutcome::kEndedEarly;
    }
    std::vector<std::string_view> lines = CompleteLines(library->view());
    std::vector<std::string_view> markedLines = CompleteLines(marked->view());
    std::size_t nextMarked = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (!SplitLibraryLine(lines[k]).IsText()) {
            output->Write(lines[k]);
        } else if (nextMarked < markedLines.size()) {
            output->Write("1\t");
            output->Write(markedLines[nextMarked++]);
        } else {
            output->Close();
            app.ui.ShowMessage(MissingMarkedLineMessage(app, k));
            return StepOutcome::kEndedEarly;
        }
        output->Write("\r\n");
    }
    if (!output->Close()) return StepOutcome::kEndedEarly;
    app.ui.ShowMessage("OK");
    return StepOutcome::kCompleted;
}

}  // namespace quendra
