// What the menu and library line writers keep while the step "格式化文本"
// writes "Menu.txt" and "ZhuKu.txt": the two open files, the counters and
// flags of their lines and the display names of "配置.txt".
#pragma once

#include "file_routines.h"
#include "user_interface.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quendra {

struct LineState {
    LineState(UserInterface& userInterface, std::string workingFolder)
        : ui(userInterface), workDir(std::move(workingFolder)) {}

    UserInterface& ui;
    std::string workDir;  // GBK, '\'; "all" below it holds the outputs

    // Created by the walk; empty until then.
    std::optional<OutputFile> menuFile;     // "Menu.txt"
    std::optional<OutputFile> libraryFile;  // "ZhuKu.txt"

    std::int32_t recordNo = 0;      // value of the next menu leaf
    std::int32_t libraryLines = 0;  // library lines begun; fewer than recordNo while a leaf awaits its line
    bool libraryLineOpen = false;   // a library line is begun and not yet ended
    std::int32_t entryLevel = 1;    // level of the next whole menu line; the top one before any heading
    bool menuLineOpen = false;
    std::string openedTitle;        // title of the menu line opened last, which messages name

    std::string configText;  // the whole of "配置.txt"
};

}  // namespace quendra
