#include "book_files.h"

#include "book_path.h"

#include <sys/stat.h>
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

// Why a file of the name would be refused, as far as it can be told
// before it is opened.
BookPathFault FileFault(const BookName& name) {
    ResolvedBookPath resolved = ResolveBookPath(name.bookFolder, name.path);
    struct stat status {};
    if (resolved.fault == BookPathFault::kNone && !resolved.hostPath.empty() &&
        ::stat(resolved.hostPath.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        return BookPathFault::kNotRegularFile;
    }
    return resolved.fault;
}

}  // namespace

std::optional<InputFile> OpenBookFile(UserInterface& ui, const BookName& name) {
    if (RefuseLongPath(ui, name.path)) return std::nullopt;
    OpenedBookFile opened = OpenBookFileForReading(name.bookFolder, name.path);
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

std::optional<FileBuffer> ReadBookFile(UserInterface& ui, const BookName& name) {
    std::optional<InputFile> file = OpenBookFile(ui, name);
    if (!file) return std::nullopt;
    return ReadWhole(ui, *file, name.path);
}

FolderListing ReadBookFolder(UserInterface& ui, const BookName& name) {
    if (Refuse(ui, name, ResolveBookPath(name.bookFolder, name.path).fault)) return {FolderState::kUnreadable, {}};
    return ReadFolder(ui, name.path);
}

bool AcceptBookFile(UserInterface& ui, const BookName& name) { return !Refuse(ui, name, FileFault(name)); }

bool IsRefusedBookFile(const BookName& name) { return FileFault(name) != BookPathFault::kNone; }

}  // namespace quendra
