#include "folder_identity.h"

#include "host_path.h"

#include <sys/stat.h>

namespace quendra {

std::optional<FolderIdentity> IdentifyFolder(std::string_view gbkFolder) {
    struct stat status {};
    if (::stat(HostPath(gbkFolder).c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
    return FolderIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace quendra
