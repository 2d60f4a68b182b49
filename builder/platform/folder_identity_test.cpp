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

}  // namespace
}  // namespace quendra
