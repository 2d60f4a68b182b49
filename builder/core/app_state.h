// What the steps share in memory: the working folder, the two path fields
// of the dialog and the two settings. Everything else passes through files.
#pragma once

#include "batch_file_windows.h"
#include "user_interface.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quendra {

class WorkingFolderLock;

enum AidType : std::uint8_t { kAidGuide = 1, kAidPaper = 2 };

enum SchoolStage : std::uint8_t {
    kStagePreschool = 1,
    kStagePrimary = 2,
    kStageJunior = 3,
    kStageSenior = 4,
    kStageSecondary = 5,
    kStageAll = 6,
    kStageOther = 7,
};

struct AppState {
    explicit AppState(UserInterface& userInterface, std::string workingFolder)
        : ui(userInterface), workDir(std::move(workingFolder)) {}

    UserInterface& ui;
    // Paths in the core's form: GBK, GB18030 for a character GBK lacks, '\'.
    std::string workDir;     // taken once at start-up
    std::string sheetPath;   // the catalogue workbook path field
    std::string coverPath;   // the cover picture path field
    std::uint8_t aidType = kAidGuide;
    std::uint8_t schoolStage = kStageJunior;
    // The dialog's windows for "hfm.bat"; without them (the command line,
    // where nobody watches a window) the step waits for the batch file.
    BatchFileWindows* batchFileWindows = nullptr;
    // The lock this run holds on the working folder, which "hfm.bat" keeps
    // while it runs; none before it is taken.
    const WorkingFolderLock* folderLock = nullptr;
    // The developer step "test": a package and the offset of a scrambled entry in it.
    std::string packagePath;
    std::uint32_t entryOffset = 0;
};

// The process's current folder in the core's form: the working folder.
std::string CurrentWorkingFolder();

// The folder of the catalogue workbook: the path up to its last '\', or the
// whole path when it holds none.
std::string SpreadsheetFolder(std::string_view sheetPath);

}  // namespace quendra
