// What the writers of the step "格式化文本" share while it runs: besides the
// menu and library lines, the other open output files, the counters and
// flags of the questions and headings, the folders and the media record
// being written. One object for the step.
#pragma once

#include "book_path.h"
#include "file_routines.h"
#include "line_state.h"
#include "user_interface.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quendra {

struct StepState : LineState {
    using LineState::LineState;

    // Created by the walk; empty until then.
    std::optional<OutputFile> questionFile;    // "Ti.txt"
    std::optional<OutputFile> mediaStoreFile;  // "other.dat"; its length is the next record's offset
    bool mediaStoreFull = false;  // a record would have passed what the package addresses: the step ends
    std::optional<OutputFile> labOffsetFile;   // "ShiYan.dat"
    std::optional<OutputFile> placeFile;       // "TextPlaces.txt": where texts and questions stand in the book
    std::string placeLine;                     // the line of a place being written, kept for the next

    std::int32_t questionNo = 0;    // line of the next question in "Ti.txt"
    std::int32_t headingLevel = 0;  // 1 after a column-E heading, 2 after column F
    bool lessonOpen = false;        // the section's lesson-audio library line is begun

    std::string sheetDir;       // the spreadsheet folder
    std::string rowPlace;       // "\"<workbook>\" 中第<n>行": the catalogue row whose cells are read
    std::string mediaDir;       // folder in which the current text names its media
    std::string recordTitle;    // title of the media record being written
    std::uint32_t recordLen = 0;  // its length field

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
