// Files and folders that the book's content names (catalogue cells,
// documents, knowledge folders), opened only where the book's folder holds
// them (see book_path.h). A refusal counts as something of the book left
// out, in a message that names the path, where its name stands and why:
// "<place>\"<path>\" <why>, 没有读取 !". `place` (a catalogue cell's row and
// column, a document's line) may be empty where the path says enough.
#pragma once

#include "book_path.h"
#include "file_routines.h"
#include "host_path.h"
#include "user_interface.h"

#include <optional>
#include <string_view>

namespace quendra {

struct BookName {
    const BookFolder& book;  // the folder of the catalogue workbook
    std::string_view path;   // below it, as the content builds it
    std::string_view place;  // where the name stands, for the message
};

// A regular file inside the book's folder, open for reading; "<place>not
// open %s", a file failure, when there is none (or a folder) of the name.
std::optional<InputFile> OpenBookFile(UserInterface& ui, const BookName& name);
std::optional<FileBuffer> ReadBookFile(UserInterface& ui, const BookName& name);

// A folder inside the book's folder, listed as ReadOpenFolder lists it; one
// that is refused holds no entry and counts as unreadable, one that does not
// exist is the caller's to tell of.
FolderListing ReadBookFolder(UserInterface& ui, const BookName& name);

// For a file that a reader opens through the book itself: false after the
// refusal, so that the refusal names its place. A path that leads to
// nothing is the reader's to report.
bool AcceptBookFile(UserInterface& ui, const BookName& name);

// Whether AcceptBookFile would refuse the name, without a word: a message
// about the file must not come before its refusal says why it is not read.
bool IsRefusedBookFile(const BookName& name);

// A file that the editor names (the cover), which may lie anywhere: one
// that lies in the book's folder by its name is opened as the book's files
// are, any other as it is. Either way only a regular file is read.
std::optional<InputFile> OpenEditorsFile(UserInterface& ui, const BookFolder& book, std::string_view path);

}  // namespace quendra
