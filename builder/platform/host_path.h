// The core builds paths as GBK text with '\' separators, as books are
// prepared on a platform that works so. These map them onto the host. A
// character of a host path that GBK lacks takes GB18030's four bytes in the
// core (see text_encoding.h), so a UTF-8 host path of any characters
// survives the round trip (a backslash in a name aside, see below).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quendra {

// How the core names a host's folder or file: a UTF-8 name by the core's
// form of its characters; any other name made of GBK characters (as a book
// unzipped without converting its names has them) by its own bytes, which
// the core reads as the GBK text they are. Bytes that are both UTF-8 and
// GBK read as UTF-8. A name that is neither, or that holds a backslash (in
// the core a backslash separates folders), has no name in the core.

// GBK path with '\' to a host path with '/'. A component that does not
// exist as given in UTF-8 is looked up in its parent folder: as its GBK
// bytes, then by either reading of each name without regard to the case of
// ASCII letters. An exact match always wins, and a component found in no
// way is kept in UTF-8 (so the path can still be created).
std::string HostPath(std::string_view gbkPath);

// A host path ('/') in the core's form (GBK or GB18030, '\'), each folder
// and file name as above; a byte of a name that is neither becomes "?".
std::string CorePath(std::string_view hostPath);

// A core path as the editor reads it in a message: GBK with '/'.
std::string DisplayPath(std::string_view gbkPath);

// The text with each byte that `escaped` picks written as \xHH, so that a
// message shows a name's odd bytes and stays one readable line.
std::string EscapedBytes(std::string_view text, bool (*escaped)(unsigned char byte));

struct FolderEntry {
    std::string name;  // in the core's form; for a refused entry, the host's name as a message shows it
    bool isFolder = false;
    std::string_view refusal;  // why the core has no name for the entry; empty when it has one
};

enum class FolderState {
    kListed,
    kMissing,     // no folder of that path, or a file
    kUnreadable,  // it exists but cannot be listed to its end (no permission, an I/O error)
};

struct FolderListing {
    FolderState state = FolderState::kListed;
    std::vector<FolderEntry> entries;  // none unless listed
};

// The entries of a folder, "." and ".." left out, sorted by the bytes of
// their names so that a build is reproducible. A GBK name that reads as the
// UTF-8 name of another entry is refused too, since the core would find
// that other entry by it.
FolderListing ListFolder(std::string_view gbkFolder);

// The same for a folder open for reading, whose descriptor it takes and
// closes; -1 (nothing opened) lists as kUnreadable.
FolderListing ListOpenFolder(int descriptor);

}  // namespace quendra
