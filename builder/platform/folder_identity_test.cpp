#include "folder_identity.h"

#include "test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace quendra {
namespace {

using testing::TempFolder;

TEST(FolderIdentity, LinksToAFolderAreThatFolder) {
    TempFolder temp;
    std::filesystem::create_directories(temp.path() / "a" / "b");
    std::filesystem::create_directory_symlink("..", temp.path() / "a" / "b" / "up");
    std::filesystem::create_directory_symlink(".", temp.path() / "a" / "b" / "here");
    testing::WriteFile(temp.path() / "a" / "file", "x");
    std::string a = temp.CorePath() + "\\a";

    std::optional<FolderIdentity> folder = IdentifyFolder(a);
    ASSERT_TRUE(folder);
    EXPECT_EQ(IdentifyFolder(a + "\\b\\up"), folder);
    EXPECT_EQ(IdentifyFolder(a + "\\b\\up\\"), folder);
    EXPECT_NE(IdentifyFolder(a + "\\b"), folder);
    EXPECT_EQ(IdentifyFolder(a + "\\b\\here"), IdentifyFolder(a + "\\b"));
    EXPECT_EQ(IdentifyFolder(a + "\\file"), std::nullopt);
    EXPECT_EQ(IdentifyFolder(a + "\\none"), std::nullopt);
}

TEST(FolderIdentity, OfAFolderAndItsParentsReachesTheRoot) {
    TempFolder temp;
    std::filesystem::create_directories(temp.path() / "a" / "b");
    std::filesystem::create_directory_symlink(std::filesystem::path("a") / "b", temp.path() / "link");
    std::string folder = temp.CorePath();

    std::vector<FolderIdentity> identities = IdentifyFolderAndItsParents(folder + "\\link");
    ASSERT_GE(identities.size(), 4u);
    EXPECT_EQ(identities[0], IdentifyFolder(folder + "\\a\\b"));
    EXPECT_EQ(identities[1], IdentifyFolder(folder + "\\a"));
    EXPECT_EQ(identities[2], IdentifyFolder(folder));
    EXPECT_EQ(identities.back(), IdentifyFolder("/"));
    EXPECT_TRUE(IdentifyFolderAndItsParents(folder + "\\none").empty());
}

}  // namespace
}  // namespace quendra
