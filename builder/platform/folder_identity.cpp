#include "folder_identity.h"

#include "host_path.h"

#include <sys/stat.h>

#include <filesystem>

namespace quendra {

namespace {

std::optional<FolderIdentity> IdentifyHostFolder(const std::filesystem::path& hostFolder) {
    struct stat status {};
    if (::stat(hostFolder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
    return FolderIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace

std::optional<FolderIdentity> IdentifyFolder(std::string_view gbkFolder) {
    return IdentifyHostFolder(HostPath(gbkFolder));
}

std::vector<FolderIdentity> IdentifyFolderAndItsParents(std::string_view gbkFolder) {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::canonical(HostPath(gbkFolder), error);
    std::vector<FolderIdentity> identities;
    if (error) return identities;
    for (;; folder = folder.parent_path()) {
        if (std::optional<FolderIdentity> identity = IdentifyHostFolder(folder)) identities.push_back(*identity);
        if (folder == folder.parent_path()) return identities;
    }
}

}  // namespace quendra
