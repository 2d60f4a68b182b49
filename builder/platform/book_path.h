// A path that a book's content names (a catalogue cell, a document's media,
// a knowledge folder) is taken as a path: it may lead to what the book's
// folder (the folder of the catalogue workbook) holds and nowhere else.
// Books come from outside editors and vendors; what they name must not
// reach the rest of the machine they are built on, not even when a folder
// of the book is changed while it is built (a book in a shared folder).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quendra {

enum class BookPathFault {
    kNone,
    kControlByte,     // a NUL or another control byte: the host would read another name
    kAbsolute,        // written from a root: a separator first (two in a row) or a drive
    kLeavesBook,      // a ".." above the book's folder
    kLinkLeavesBook,  // a symbolic link on the way points outside the book's folder
    kNotRegularFile,  // read as a file, but a FIFO, a device or the like
};

// The fault in words for the editor (GBK).
std::string_view BookPathFaultText(BookPathFault fault);

// The checks of the name itself, on what `path` adds to `bookFolder` (both
// core paths, GBK with '\' or '/'): no control byte, no absolute part, no
// ".." above the book's folder. Subfolders below it are fine.
BookPathFault CheckBookPathName(std::string_view bookFolder, std::string_view path);

// How a name is opened below the book's folder: by the kernel's own
// confinement (openat2) where it has it, else by opening it as the host
// does and checking where what was opened lies. Both open once and check
// the file opened, not its name; the second is there to be tested alike.
enum class BeneathOpen { kKernelWhereItCan, kCheckWhatOpened };

// The book's folder, opened once (through a link, when its path is written
// through one: it is still the book) for every name below it.
class BookFolder {
public:
    explicit BookFolder(std::string gbkFolder, BeneathOpen method = BeneathOpen::kKernelWhereItCan);
    BookFolder(const BookFolder&) = delete;
    BookFolder& operator=(const BookFolder&) = delete;
    ~BookFolder();

    const std::string& Path() const { return path_; }  // the core path it was opened by

    struct Opened {
        BookPathFault fault = BookPathFault::kNone;
        int descriptor = -1;
        int error = 0;  // errno when nothing was opened without a fault
    };
    // Opens `path` (below Path()) with the open flags given, after the
    // name's checks; a name that the host spells in another form (see
    // HostPath) is found as HostPath finds it.
    Opened Open(std::string_view path, int flags) const;

private:
    Opened OpenRelative(const std::string& relative, int flags) const;
    Opened OpenCheckingWhatOpened(const std::string& relative, int flags) const;

    std::string path_;
    std::string hostPath_;  // the host's path as written, to spell names below it
    std::string realPath_;  // where the opened folder lies, every link resolved
    int descriptor_ = -1;
    int openError_ = 0;  // why the folder could not be opened: every name below it fails alike
    BeneathOpen method_;
};

struct OpenedBookFile {
    BookPathFault fault = BookPathFault::kNone;
    int descriptor = -1;  // open for reading when there is no fault; -1 when nothing could be opened
    std::uint64_t size = 0;  // the opened file's size
};

// Opens the path for reading when it leads to a regular file inside the
// book's folder. Opening never waits (a FIFO of the name is refused, not
// read), and the file opened is the one that was checked. A folder, or
// nothing at all, opens nothing without a fault: "not open", as before.
OpenedBookFile OpenBookFileForReading(const BookFolder& book, std::string_view path);

// The same for a file anywhere, which must be a regular file too (the
// editor's own file, such as the cover).
OpenedBookFile OpenRegularFileForReading(std::string_view gbkPath);

struct OpenedBookFolder {
    BookPathFault fault = BookPathFault::kNone;
    int descriptor = -1;   // open for listing when there is no fault
    bool missing = false;  // nothing of the name, or no folder: not one that cannot be opened
};

// Opens a folder inside the book's folder for listing.
OpenedBookFolder OpenBookFolder(const BookFolder& book, std::string_view path);

}  // namespace quendra
