// Files and folders that the book's content names (catalogue cells,
// documents, knowledge folders), opened only where the book's folder holds
// them (see book_path.h). A refusal counts as something of the book left
// out, in a message that names the path, where its name stands and why:
// "<place>\"<path>\" <why>, 没有读取 !". `place` (a catalogue cell's row and
// column, a document's line) may be empty where the path says enough.
#pragma once

#include "file_routines.h"
#include "host_path.h"
#include "user_interface.h"

#include <optional>
#include <string_view>

namespace quendra {

struct BookName {
    std::string_view bookFolder;  // the folder of the catalogue workbook
    std::string_view path;        // below it, as the content builds it
    std::string_view place;       // where the name stands, for the message
};

// A regular file inside the book's folder, open for reading; "<place>not
// open %s", a file failure, when there is none (or a folder) of the name.
std::optional<InputFile> OpenBookFile(UserInterface& ui, const BookName& name);
std::optional<FileBuffer> ReadBookFile(UserInterface& ui, const BookName& name);

// A folder inside the book's folder, listed as ReadFolder lists it; one
// that is refused holds no entry and counts as unreadable.
FolderListing ReadBookFolder(UserInterface& ui, const BookName& name);

// For a file that a reader opens by its path itself: false after the
// refusal. A path that leads to nothing is the reader's to report.
bool AcceptBookFile(UserInterface& ui, const BookName& name);

// Whether AcceptBookFile would refuse the name, without a word: a message
// about the file must not come before its refusal says why it is not read.
bool IsRefusedBookFile(const BookName& name);

}  // namespace quendra
