#include "book_files.h"

#include <unistd.h>

#include <string>

namespace quendra {
namespace {

// The path as the editor reads it; a control byte shows as \xHH, so that
// the message stays one line that says what the cell holds.
std::string ShownPath(std::string_view path) {
    return EscapedBytes(DisplayPath(path), [](unsigned char byte) { return byte < 0x20 || byte == 0x7F; });
}

// True, after the counted message, for a fault.
bool Refuse(UserInterface& ui, const BookName& name, BookPathFault fault) {
    if (fault == BookPathFault::kNone) return false;
    ui.ReportLeftOut(std::string(name.place) + "\"" + ShownPath(name.path) + "\" " +
                     std::string(BookPathFaultText(fault)) + ", 没有读取 !");
    return true;
}

// The opened file as a stream; "<place>not open %s" when nothing was opened.
std::optional<InputFile> StreamOf(UserInterface& ui, const BookName& name, const OpenedBookFile& opened) {
    if (Refuse(ui, name, opened.fault)) return std::nullopt;
    std::FILE* file = opened.descriptor < 0 ? nullptr : ::fdopen(opened.descriptor, "rb");
    if (file == nullptr) {
        if (opened.descriptor >= 0) ::close(opened.descriptor);
        ui.ReportFileFailure(std::string(name.place) + "not open " + DisplayPath(name.path));
        return std::nullopt;
    }
    // Reads go straight into the caller's block, as for any input file.
    std::setvbuf(file, nullptr, _IONBF, 0);
    return InputFile(ui, std::string(name.path), file, opened.size);
}

// Why a file of the name is refused, told by opening it as the steps do.
BookPathFault FileFault(const BookName& name) {
    OpenedBookFile opened = OpenBookFileForReading(name.book, name.path);
    if (opened.descriptor >= 0) ::close(opened.descriptor);
    return opened.fault;
}

}  // namespace

std::optional<InputFile> OpenBookFile(UserInterface& ui, const BookName& name) {
    if (RefuseLongPath(ui, name.path)) return std::nullopt;
    return StreamOf(ui, name, OpenBookFileForReading(name.book, name.path));
}

std::optional<FileBuffer> ReadBookFile(UserInterface& ui, const BookName& name) {
    std::optional<InputFile> file = OpenBookFile(ui, name);
    if (!file) return std::nullopt;
    return ReadWhole(ui, *file, name.path);
}

FolderListing ReadBookFolder(UserInterface& ui, const BookName& name) {
    OpenedBookFolder opened = OpenBookFolder(name.book, name.path);
    if (Refuse(ui, name, opened.fault)) return {FolderState::kUnreadable, {}};
    if (opened.missing) return {FolderState::kMissing, {}};
    return ReadOpenFolder(ui, name.path, opened.descriptor);
}

bool AcceptBookFile(UserInterface& ui, const BookName& name) { return !Refuse(ui, name, FileFault(name)); }

bool IsRefusedBookFile(const BookName& name) { return FileFault(name) != BookPathFault::kNone; }

std::optional<InputFile> OpenEditorsFile(UserInterface& ui, const BookFolder& book, std::string_view path) {
    if (RefuseLongPath(ui, path)) return std::nullopt;
    BookName name{book, path, ""};
    bool inBook = CheckBookPathName(book.Path(), path) == BookPathFault::kNone;
    return StreamOf(ui, name, inBook ? OpenBookFileForReading(book, path) : OpenRegularFileForReading(path));
}

}  // namespace quendra
