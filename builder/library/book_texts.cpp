#include "book_texts.h"

#include "book_files.h"
#include "file_routines.h"
#include "host_path.h"
#include "intermediate_files.h"
#include "text_fields.h"

namespace quendra {
namespace {

// A line ends at its CR LF, at a line feed alone (a file saved on another
// system) or, for the last one, at the end of the text.
std::string_view LineFrom(std::string_view text, std::size_t start) {
    std::string_view line = text.substr(start, text.find('\n', start) - start);
    if (line.ends_with('\r') && start + line.size() < text.size()) line.remove_suffix(1);
    return line;
}

// The text after the second separator; empty without one.
std::string_view AfterSecondTab(std::string_view line) {
    std::size_t first = line.find('\t');
    std::size_t second = first == std::string_view::npos ? first : line.find('\t', first + 1);
    return second == std::string_view::npos ? std::string_view() : line.substr(second + 1);
}

}  // namespace

std::string FlagFilePath(const AppState& app) { return SpreadsheetFolder(app.sheetPath) + "\\flag.txt"; }

std::optional<FlagLine> ReadFlagLine(AppState& app) {
    if (SpreadsheetFolder(app.sheetPath).empty()) {
        app.ui.ShowMessage("没有输入Excel文件！");
        return std::nullopt;
    }
    std::string path = FlagFilePath(app);
    BookFolder book(SpreadsheetFolder(app.sheetPath));
    std::optional<FileBuffer> flag = ReadBookFile(app.ui, {book, path, ""});
    if (!flag) {
        app.ui.ShowMessage("打开文件失败!");
        return std::nullopt;
    }
    std::string_view text = flag->view();
    std::size_t firstLineEnd = text.find('\n');
    std::string_view line =
        firstLineEnd == std::string_view::npos ? std::string_view() : LineFrom(text, firstLineEnd + 1);
    if (line.find('\t') == std::string_view::npos) {
        app.ui.ShowMessage("\"" + DisplayPath(path) + "\" 文件中第2行没有书号和包名 !");
        return std::nullopt;
    }
    std::vector<std::string_view> fields = SplitFields(line, '\t');
    return FlagLine{LeadingNumber(fields[0]), std::string(fields[1]), std::string(AfterSecondTab(line))};
}

std::optional<VersionLine> ReadVersionLine(AppState& app) {
    std::optional<FileBuffer> version = ReadAllFile(app.ui, app.workDir, kVersionFile);
    if (!version) return std::nullopt;
    std::string_view line = LineFrom(version->view(), 0);
    std::vector<std::string_view> fields = SplitFields(line, '\t');
    return VersionLine{std::string(FieldAt(fields, 0)), std::string(FieldAt(fields, 1)),
                       std::string(AfterSecondTab(line))};
}

}  // namespace quendra
