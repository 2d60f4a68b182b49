// While the dialog's "hfm.bat" runs, the code tables in "all" are not whole:
// every step that reads them, or what is made from them, waits for its end.
#pragma once

#include "app_state.h"

#include <string>

namespace quendra {

// The batch file's core path: "hfm.bat" in the working folder.
std::string TableBatchFilePath(const AppState& app);

// True, after a message, while a batch file that the dialog started still
// runs: its tables are not whole yet, and a second one would write them too.
bool TablesStillBeingMade(AppState& app);

}  // namespace quendra
