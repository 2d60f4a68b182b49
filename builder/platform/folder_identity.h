// Which folder a path names on the host, once its links are followed: two
// paths name the same folder when their identities are equal. A walk down
// a folder tree tells by them a link that leads back up its own path.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quendra {

struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FolderIdentity&) const = default;
};

// The identity of the folder that the core path (GBK, '\') names; nothing
// when it names no folder that can be looked at.
std::optional<FolderIdentity> IdentifyFolder(std::string_view gbkFolder);

// The identities of that folder and of every folder above it up to the
// root, the folder itself first; nothing when it names no folder.
std::vector<FolderIdentity> IdentifyFolderAndItsParents(std::string_view gbkFolder);

}  // namespace quendra
