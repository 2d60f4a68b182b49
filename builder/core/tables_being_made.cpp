#include "tables_being_made.h"

#include "host_path.h"

namespace quendra {

std::string TableBatchFilePath(const AppState& app) { return app.workDir + "\\hfm.bat"; }

bool TablesStillBeingMade(AppState& app) {
    if (app.batchFileWindows == nullptr || !app.batchFileWindows->Running()) return false;
    app.ui.ShowMessage("the code tables are still being made by \"" + DisplayPath(TableBatchFilePath(app)) +
                       "\"; wait until its window says that it has ended");
    return true;
}

}  // namespace quendra
