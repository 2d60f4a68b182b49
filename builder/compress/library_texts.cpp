#include "library_texts.h"

#include "file_routines.h"
#include "host_path.h"
#include "intermediate_files.h"
#include "library_line.h"
#include "symbol_streams.h"
#include "text_fields.h"

#include <optional>
#include <string>

namespace quendra {
namespace {

// How a message about a line of a file in "all" begins.
std::string LinePrefix(const AppState& app, std::string_view name, std::size_t lineIndex) {
    return "\"" + DisplayPath(AllFilePath(app.workDir, name)) + "\" 文件中第" + std::to_string(lineIndex + 1) + "行";
}

// The text lines and the switch-marked lines do not pair one to one:
// "ZhuKu.txt" changed after "格式化主库和题库", or "ZhuKu1_unzip.txt" is
// not its own.
std::string MissingMarkedLineMessage(const AppState& app, std::size_t lineIndex) {
    return LinePrefix(app, kLibraryTextFile, lineIndex) + "的正文在 \"" +
           DisplayPath(AllFilePath(app.workDir, kLibraryMarkedFile)) + "\" 中没有对应的行 !";
}
std::string MissingTextLineMessage(const AppState& app, std::size_t markedIndex) {
    return LinePrefix(app, kLibraryMarkedFile, markedIndex) + "在 \"" +
           DisplayPath(AllFilePath(app.workDir, kLibraryTextFile)) + "\" 中没有对应的正文 !";
}

// Appends the line as the text to compress holds it, without the bytes
// that would change how it is encoded: a 0x01 after the literal-bit prefix
// would open literal bits and a 0x02 change the code, and CRs at its end
// would make a CR LF with the closing 0x0A and split the line in two.
// False when it dropped any.
bool AppendCompressionSourceLine(std::string_view line, std::string& text) {
    std::size_t start = text.size();
    std::size_t prefix = LiteralBitPrefixLength(line);
    text += line.substr(0, prefix);
    for (char byte : line.substr(prefix)) {
        if (byte != kLiteralBitMark && byte != kTableSwitchMarker) text += byte;
    }
    while (text.size() > start && text.back() == '\r') text.pop_back();
    return text.size() - start == line.size();
}

}  // namespace

bool FormatLibraryFile(AppState& app, std::string_view source, std::string_view target, LibraryFileMode mode) {
    std::optional<OutputFile> output = CreateAllFile(app.ui, app.workDir, target);
    if (!output) {
        app.ui.ShowMessage("新建文件失败!");
        return false;
    }
    std::optional<FileBuffer> input = ReadAllFile(app.ui, app.workDir, source);
    if (!input) {
        app.ui.ShowMessage("打开文件失败!");
        return false;
    }
    std::string text;
    text.reserve(input->size());
    std::vector<std::string_view> lines = CompleteLines(input->view());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        LibraryLine libraryLine = SplitLibraryLine(lines[k]);
        if (mode == LibraryFileMode::kTextPayloads && !libraryLine.IsText()) continue;
        if (!AppendCompressionSourceLine(mode == LibraryFileMode::kTextPayloads ? libraryLine.payload : lines[k], text)) {
            app.ui.ShowMessage(LinePrefix(app, source, k) + "的控制字符已去掉 !");
        }
        text += "\n\r\n";
    }
    output->Write(text);
    return output->Close();
}

StepOutcome OnFormatLibraries(AppState& app) {
    WaitCursor waitCursor(app.ui);
    bool libraryWritten = FormatLibraryFile(app, kLibraryTextFile, kLibrarySourceFile, LibraryFileMode::kTextPayloads);
    bool questionsWritten =
        FormatLibraryFile(app, kQuestionTextFile, kQuestionSourceFile, LibraryFileMode::kWholeLines);
    waitCursor.End();
    app.ui.ShowMessage("OK");
    return libraryWritten && questionsWritten ? StepOutcome::kCompleted : StepOutcome::kEndedEarly;
}

StepOutcome OnRestoreMainLibrary(AppState& app) {
    std::optional<OutputFile> output = CreateAllFile(app.ui, app.workDir, kMainTextFile);
    if (!output) {
        app.ui.ShowMessage("新建文件失败!");
        return StepOutcome::kEndedEarly;
    }
    std::optional<FileBuffer> library = ReadAllFile(app.ui, app.workDir, kLibraryTextFile);
    std::optional<FileBuffer> marked = library ? ReadAllFile(app.ui, app.workDir, kLibraryMarkedFile) : std::nullopt;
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
            // The step ends here either way; a failure to close is reported.
            static_cast<void>(output->Close());
            app.ui.ShowMessage(MissingMarkedLineMessage(app, k));
            return StepOutcome::kEndedEarly;
        }
        output->Write("\r\n");
    }
    if (nextMarked < markedLines.size()) {
        static_cast<void>(output->Close());
        app.ui.ShowMessage(MissingTextLineMessage(app, nextMarked));
        return StepOutcome::kEndedEarly;
    }
    if (!output->Close()) return StepOutcome::kEndedEarly;
    app.ui.ShowMessage("OK");
    return StepOutcome::kCompleted;
}

}  // namespace quendra
