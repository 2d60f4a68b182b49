#include "table_batch_file.h"

#include "child_process.h"
#include "file_routines.h"
#include "host_path.h"
#include "program_end.h"
#include "tables_being_made.h"
#include "working_folder_lock.h"

#include <array>
#include <filesystem>

namespace quendra {
namespace {

namespace fs = std::filesystem;

bool IsProgram(const fs::path& path) {
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    return !error && fs::is_regular_file(status) && (status.permissions() & fs::perms::owner_exec) != fs::perms::none;
}

}  // namespace

std::string PembraBeside(std::string_view programPath) {
    fs::path folder = fs::path(programPath).parent_path();
    for (const fs::path& candidate : std::array{folder / "pembra", folder / ".." / ".." / "hufftable" / "pembra"}) {
        if (IsProgram(candidate)) return candidate.lexically_normal().string();
    }
    return {};
}

bool RemoveCodeTables(AppState& app) {
    for (const StreamTables& tables : {kSingleByteTables, kDoubleByteTables}) {
        for (std::string_view table : {tables.textTable, tables.binTable, tables.encoderTable}) {
            if (!RemoveOutputFile(app.ui, AllFilePath(app.workDir, table))) return false;
        }
    }
    return true;
}

bool WriteEmptyCodeTables(AppState& app, const StreamTables& tables) {
    return CreateAllFile(app.ui, app.workDir, tables.textTable) && CreateAllFile(app.ui, app.workDir, tables.binTable);
}

bool RunTableBatchFile(AppState& app) {
    std::string batchFile = TableBatchFilePath(app);
    if (RefuseLongPath(app.ui, batchFile)) return false;
    fs::path hostBatchFile = HostPath(batchFile);
    std::error_code error;
    if (!fs::is_regular_file(hostBatchFile, error)) {
        app.ui.ReportFileFailure("not open " + DisplayPath(batchFile));
        return false;
    }
    ChildCommand command{"/bin/sh", {hostBatchFile.filename().string()}, hostBatchFile.parent_path().string()};
    // Nothing of it may go on writing into "all" once this run has ended and
    // another has the folder: its process group ends with it, and it keeps
    // the lock until it and all it started have ended.
    command.endsWithItsGroup = true;
    command.keptDescriptor = app.folderLock != nullptr ? app.folderLock->Descriptor() : -1;
    if (std::string pembra = PembraBeside(RunningProgramPath()); !pembra.empty()) {
        command.environment.push_back("QUENDRA_PEMBRA=" + pembra);
    }
    ChildEnd end{ChildEnd::How::kExited, 0};
    if (app.batchFileWindows == nullptr) {
        end = RunToEnd(command);
    } else if (!app.batchFileWindows->Start(command)) {
        end = {};
    }
    if (EndedWell(end)) return true;
    app.ui.ShowMessage(ProgramEndMessage(batchFile, end));
    return false;
}

}  // namespace quendra
