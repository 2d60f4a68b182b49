// The core builds paths as GBK text with '\' separators, as books are
// prepared on a platform that works so. These map them onto the host. A
// character of a host path that GBK lacks takes GB18030's four bytes in the
// core (see text_encoding.h), so any host path survives the round trip.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quendra {

// GBK path with '\' to a UTF-8 host path with '/'. A component that does not
// exist as given is looked up in its parent folder without regard to the case
// of ASCII letters; an exact match always wins, and a component found in
// neither way is kept as given (so the path can still be created).
std::string HostPath(std::string_view gbkPath);

// A host path (UTF-8, '/') in the core's form (GBK or GB18030, '\').
std::string CorePath(std::string_view hostPath);

// A core path as the editor reads it in a message: GBK with '/'.
std::string DisplayPath(std::string_view gbkPath);

struct FolderEntry {
    std::string name;  // in the core's form, as CorePath gives it
    bool isFolder = false;
};

// The entries of a folder, "." and ".." left out, sorted by the bytes of
// their GBK names so that a build is reproducible. Empty when the folder
// cannot be read.
std::vector<FolderEntry> ListFolder(std::string_view gbkFolder);

}  // namespace quendra
