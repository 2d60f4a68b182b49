#include "docs_to_text.h"

#include "child_process.h"
#include "file_routines.h"
#include "host_path.h"
#include "intermediate_files.h"
#include "program_end.h"
#include "text_fields.h"

namespace quendra {
namespace {

constexpr std::size_t kDocumentColumn = 7;   // H
constexpr std::size_t kKnowledgeColumn = 12;  // M

// False, after a counted message, when the converter could not be run or
// did not end with exit status 0: the documents it was to convert are not
// there, or not whole.
bool RunConverter(AppState& app, const std::string& folder) {
    std::string converter = app.workDir + "\\Quillar";
    if (RefuseLongPath(app.ui, converter) || RefuseLongPath(app.ui, folder)) return false;
    ChildEnd end = RunToEnd({HostPath(converter), {HostPath(folder)}, {}});
    if (EndedWell(end)) return true;
    app.ui.ReportFileFailure(ProgramEndMessage(converter, end));
    return false;
}

}  // namespace

StepOutcome OnDocsToText(AppState& app) {
    std::string sheetFolder = SpreadsheetFolder(app.sheetPath);
    std::optional<FileBuffer> catalogue = ReadAllFile(app.ui, app.workDir, kCatalogueTextFile);
    if (!catalogue) {
        app.ui.ShowMessage("打开文件失败!");
        return StepOutcome::kEndedEarly;
    }
    bool documentsWanted = false;
    bool knowledgeWanted = false;
    std::vector<std::string_view> lines = CompleteLines(catalogue->view());
    for (std::size_t i = 1; i < lines.size() && !(documentsWanted && knowledgeWanted); ++i) {
        std::vector<std::string_view> fields = SplitFields(lines[i], '\t');
        documentsWanted = documentsWanted || !FieldAt(fields, kDocumentColumn).empty();
        knowledgeWanted = knowledgeWanted || !FieldAt(fields, kKnowledgeColumn).empty();
    }
    if (documentsWanted && !RunConverter(app, sheetFolder + "\\Orvande文档")) return StepOutcome::kEndedEarly;
    if (knowledgeWanted && !RunConverter(app, sheetFolder + "\\数学同步")) return StepOutcome::kEndedEarly;
    return StepOutcome::kCompleted;
}

}  // namespace quendra
