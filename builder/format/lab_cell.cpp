#include "lab_cell.h"

#include "book_files.h"
#include "column_media.h"
#include "file_routines.h"
#include "gbk_path.h"
#include "host_path.h"
#include "marker_search.h"
#include "media_store.h"
#include "media_types.h"
#include "menu_lines.h"
#include "text_fields.h"

#include <optional>
#include <string>

namespace quendra {
namespace {

constexpr std::string_view kOpeningQuote = "“";
constexpr std::string_view kClosingQuote = "”";
std::optional<std::uint8_t> LabType(std::string_view name) {
    std::optional<std::uint8_t> type = MediaTypeOf(name);
    if (type == kWtbMediaType || type == kHtbMediaType) return type;
    return std::nullopt;
}

// The LabRecord of the file, its offset in "ShiYan.dat" for the book's
// first lab. False when the file cannot be read.
bool PackLabRecord(StepState& step, bool& labRecorded, std::string_view name, std::uint8_t type) {
    std::string path = step.sheetDir + "\\实验室\\" + std::string(name);
    std::optional<InputFile> file = OpenBookFile(step.ui, {step.Book(), path, step.ColumnPlace('L')});
    if (!file) {
        step.ui.ShowMessage("打开文件失败!");
        return false;
    }
    if (!labRecorded) {
        if (step.labOffsetFile) step.labOffsetFile->Write(std::to_string(MediaStorePosition(step)));
        labRecorded = true;
    } else {
        step.ui.ReportLeftOut("\"" + DisplayPath(path) + "\" 是本书的第二个实验室, 一本书只能有一个实验室, 只有第一个能打开 !");
    }
    step.recordTitle = std::string(kOpeningQuote) + std::string(WithoutExtension(name));
    return AppendMediaRecord(step, type, ContentRuleOf(type), path, *file);
}

// A cell that begins with “ names a lab file; a hands-on text that begins
// with a quote is read so too, which the editor is told.
void ReportLabName(StepState& step, std::string_view labPlace, std::string_view problem) {
    step.ui.ReportLeftOut(std::string(labPlace) + ": " + std::string(problem) +
                          " 以“开头的单元格读作“实验室文件名.wtb”(或 .htb), 其后是动手做的文字; "
                          "动手做的文字不能以“开头, 本行的实验室、动手做和Flash实验室都没有打包 !");
}

// A Flash lab takes the place of the row's hands-on text: a text beside it
// is left out, which the editor is told.
void WriteHandsOnOrFlashLab(StepState& step, std::string_view text, std::string_view flashLab,
                            std::string_view labPlace) {
    if (!flashLab.empty()) {
        if (!TrimSpaces(text).empty()) {
            step.ui.ReportLeftOut(std::string(labPlace) + ": 本行P列的Flash实验室代替了动手做的文字\"" +
                                  std::string(text) + "\", 这段文字没有写入 !");
        }
        PackFlashLab(step, flashLab);
    } else if (!text.empty()) {
        WriteHandsOnText(step, text);
    }
}

}  // namespace

LabOutcome WriteLabColumns(StepState& step, bool& labRecorded, std::string_view lab, std::string_view flashLab,
                           std::string_view labPlace) {
    if (lab.empty() && flashLab.empty()) return LabOutcome::kDone;
    CloseMenuLine(step);
    std::string_view quoted = lab.substr(std::min(lab.find_first_not_of(' '), lab.size()));
    if (!quoted.starts_with(kOpeningQuote)) {
        WriteHandsOnOrFlashLab(step, lab, flashLab, labPlace);
        return LabOutcome::kDone;
    }
    std::size_t close = FindMarker(quoted, kClosingQuote, kOpeningQuote.size());
    if (close == std::string_view::npos) {
        ReportLabName(step, labPlace, "无实验室名称 !");
        return LabOutcome::kDone;
    }
    std::string_view name = quoted.substr(kOpeningQuote.size(), close - kOpeningQuote.size());
    if (FindLastCharacter(name, '.') == std::string_view::npos) {
        ReportLabName(step, labPlace, "实验室文件名称没有后缀!");
        return LabOutcome::kDone;
    }
    std::optional<std::uint8_t> type = LabType(name);
    if (!type) {
        ReportLabName(step, labPlace, "实验室的文件扩展名不对!");
        return LabOutcome::kDone;
    }
    if (!PackLabRecord(step, labRecorded, name, *type)) return LabOutcome::kStepEnds;
    WriteHandsOnOrFlashLab(step, quoted.substr(close + kClosingQuote.size()), flashLab, labPlace);
    return LabOutcome::kDone;
}

}  // namespace quendra
