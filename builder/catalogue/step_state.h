// What the writers of the step "格式化文本" share while it runs: the open
// output files, the counters and flags of the menu and library lines, the
// folders and the media record being written. One object for the step.
#pragma once

#include "book_path.h"
#include "file_routines.h"
#include "user_interface.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quendra {

struct StepState {
    StepState(UserInterface& userInterface, std::string workingFolder)
        : ui(userInterface), workDir(std::move(workingFolder)) {}

    UserInterface& ui;
    std::string workDir;  // GBK, '\'; "all" below it holds the outputs

    // Created by the walk; empty until then.
    std::optional<OutputFile> menuFile;        // "Menu.txt"
    std::optional<OutputFile> libraryFile;     // "ZhuKu.txt"
    std::optional<OutputFile> questionFile;    // "Ti.txt"
    std::optional<OutputFile> mediaStoreFile;  // "other.dat"; its length is the next record's offset
    std::optional<OutputFile> labOffsetFile;   // "ShiYan.dat"
    std::optional<OutputFile> placeFile;       // "TextPlaces.txt": where texts and questions stand in the book
    std::string placeLine;                     // the line of a place being written, kept for the next

    std::int32_t recordNo = 0;      // value of the next menu leaf
    std::int32_t libraryLines = 0;  // library lines begun; fewer than recordNo while a leaf awaits its line
    bool libraryLineOpen = false;   // a library line is begun and not yet ended
    std::int32_t questionNo = 0;    // line of the next question in "Ti.txt"
    std::int32_t headingLevel = 0;  // 1 after a column-E heading, 2 after column F
    std::int32_t entryLevel = 1;    // level of the next whole menu line; the top one before any heading
    bool menuLineOpen = false;
    std::string openedTitle;        // title of the menu line opened last, which messages name
    bool lessonOpen = false;        // the section's lesson-audio library line is begun

    std::string sheetDir;       // the spreadsheet folder
    std::string rowPlace;       // "\"<workbook>\" 中第<n>行": the catalogue row whose cells are read
    std::string mediaDir;       // folder in which the current text names its media
    std::string recordTitle;    // title of the media record being written
    std::uint32_t recordLen = 0;  // its length field

    std::string configText;  // the whole of "配置.txt"

    // How a message names the cell of `column` whose name is being read:
    // its row when the walk has set one, else the column alone; then ": ".
    std::string ColumnPlace(char column) const;

    // The book's folder, sheetDir, opened on first use for the rest of the
    // step: its path is resolved once, not again for each file.
    const BookFolder& Book();

private:
    std::optional<BookFolder> book_;
};

}  // namespace quendra
