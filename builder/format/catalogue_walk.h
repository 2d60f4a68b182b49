// The rows of the catalogue text, one after the other, each column in a
// fixed order: the version row (B), the vocabulary switch (J), the headings
// (E with its vocabulary entry and the lesson audio of its section, F), the
// video (G), the Flash (I), the document (H by its topic O), the lab and
// hands-on text (L, P), the knowledge folder (M) and the courseware (N).
// A heading opened on one row is completed by whatever comes next.
#pragma once

#include "formatter_state.h"
#include "host_path.h"
#include "step_state.h"
#include "vocabulary_entry.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quendra {

struct CatalogueWalk {
    StepState& step;
    FormatterState& formatter;
    OutputFile& versionFile;       // "Version.txt": edition TAB subject TAB grade
    std::string_view workbookPath; // the catalogue workbook, whose rows messages name
    // The same as messages show it, made once: every row's place names it.
    std::string shownWorkbook = DisplayPath(workbookPath);
    bool versionWritten = false;   // a second version row stops the rows
    bool sectionBegun = false;     // a level-1 heading came: lesson audio has a section
    bool vocabularyOn = false;     // a row named the vocabulary workbook
    bool groupLineWritten = false; // "名师点拨" stands under the current heading
    bool labRecorded = false;      // "ShiYan.dat" holds the book's lab
    VocabularyUnits vocabularyUnits{};  // the units of "A.txt" and which headings took them
    // Why the last level-1 heading is no longer open, when its own vocabulary
    // entry or its section's lesson audio closed it; empty otherwise. It
    // holds while the menu stands at `headingClosedAt` bytes.
    std::string headingClosedBy{};
    std::uint64_t headingClosedAt = 0;
};

enum class WalkEnd {
    kRowsDone,  // all rows, or a version message stopped them (counted as left out)
    kStepEnds,  // a lab file could not be read, or the media store is full
};

// Walks the rows after the header line; a last line without CR LF is not
// read. A heading line left open at the end is completed as a branch. When
// every row was walked, the vocabulary units that no heading took are named.
WalkEnd WalkCatalogueRows(CatalogueWalk& walk, std::string_view catalogueText);

}  // namespace quendra
