#include "menu_library.h"

#include "file_routines.h"
#include "host_path.h"
#include "intermediate_files.h"
#include "little_endian.h"
#include "menu_tables.h"

namespace quendra {
namespace {

constexpr std::string_view kIndexName = "Menu.Ind";
constexpr std::string_view kTitlesName = "Menu.dat";

}  // namespace

StepOutcome OnBuildMenuLibrary(AppState& app) {
    WaitCursor waitCursor(app.ui);
    bool built = BuildMenuLibrary(app, kMenuTextFile, kMenuTablesFile);
    waitCursor.End();
    app.ui.ShowMessage("OK!");
    return built ? StepOutcome::kCompleted : StepOutcome::kEndedEarly;
}

bool BuildMenuLibrary(AppState& app, std::string_view menuTextName, std::string_view libraryName) {
    // A build that does not finish must not leave the menu of an earlier
    // book for the merge to take.
    if (!RemoveOutputFile(app.ui, AllFilePath(app.workDir, libraryName))) return false;
    std::optional<FileBuffer> text = ReadAllFile(app.ui, app.workDir, menuTextName);
    if (!text) {
        app.ui.ShowMessage("打开文件失败!");
        return false;
    }
    std::optional<OutputFile> indexFile = CreateAllFile(app.ui, app.workDir, kIndexName);
    std::optional<OutputFile> titleFile;
    if (indexFile) titleFile = CreateAllFile(app.ui, app.workDir, kTitlesName);
    if (!titleFile) {
        app.ui.ShowMessage("新建文件失败!");
        return false;
    }
    MenuTables tables = BuildMenuTables(text->view(), DisplayPath(AllFilePath(app.workDir, menuTextName)));
    text.reset();
    if (!tables.refusal.empty()) {
        app.ui.ShowMessage(tables.refusal);
        return false;
    }
    indexFile->Write(tables.index);
    titleFile->Write(tables.titles);
    bool indexWritten = indexFile->Close();
    if (!titleFile->Close() || !indexWritten) return false;
    return WriteMenuBin(app, libraryName);
}

bool WriteMenuBin(AppState& app, std::string_view libraryName) {
    std::optional<OutputFile> library = CreateAllFile(app.ui, app.workDir, libraryName);
    if (!library) {
        app.ui.ShowMessage("新建文件失败!");
        return false;
    }
    library->Write(std::string(8, '\0'));
    std::uint64_t offsetField = 0;
    for (std::string_view name : {kIndexName, kTitlesName}) {
        std::optional<FileBuffer> table = ReadAllFile(app.ui, app.workDir, name);
        if (!table) {
            app.ui.ShowMessage("打开文件失败!");
            return false;
        }
        std::uint64_t tableOffset = library->Position();
        library->Seek(offsetField);
        library->Write(LittleEndian32(static_cast<std::uint32_t>(tableOffset)));
        library->Seek(tableOffset);
        library->Write(table->view());
        offsetField += 4;
    }
    return library->Close();
}

}  // namespace quendra
