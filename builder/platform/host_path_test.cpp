#include "host_path.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace quendra {
namespace {

using testing::HostName;
using testing::TempFolder;
using testing::WriteFile;

TEST(HostPath, ConvertsBeforeTurningBackslashes) {
    // The second byte of 乗 in GBK is 0x5C, the code of '\'.
    ASSERT_EQ(std::string("乗"), "\x81\x5C");
    EXPECT_EQ(HostPath("\\no-such-folder-q\\乗\\a.txt"), HostName("/no-such-folder-q/乗/a.txt").string());
    EXPECT_EQ(CorePath(HostName("/tmp/乗/b").string()), "\\tmp\\乗\\b");
    EXPECT_EQ(DisplayPath("\\tmp\\乗\\b"), "/tmp/乗/b");
}

TEST(HostPath, MissingComponentsAreFoundWithoutRegardToAsciiCase) {
    TempFolder temp;
    std::filesystem::create_directories(temp.path() / HostName("Orvande文档") / "Sub");
    WriteFile(temp.path() / HostName("Orvande文档") / "Sub" / HostName("Lesson一.TXT"), "x");
    std::string expected = (temp.path() / HostName("Orvande文档") / "Sub" / HostName("Lesson一.TXT")).string();
    EXPECT_EQ(HostPath(temp.CorePath() + "\\orvande文档\\SUB\\lesson一.txt"), expected);
}

TEST(HostPath, ExactMatchWinsOverOtherCase) {
    TempFolder temp;
    WriteFile(temp.path() / "menu.txt", "lower");
    WriteFile(temp.path() / "Menu.txt", "mixed");
    EXPECT_EQ(HostPath(temp.CorePath() + "\\Menu.txt"), (temp.path() / "Menu.txt").string());
    EXPECT_EQ(HostPath(temp.CorePath() + "\\menu.txt"), (temp.path() / "menu.txt").string());
}

TEST(HostPath, OfSeveralOtherCaseNamesTheFirstInByteOrderWins) {
    TempFolder temp;
    for (const char* name : {"file.txt", "FILE.txt", "File.TXT"}) WriteFile(temp.path() / name, name);
    EXPECT_EQ(HostPath(temp.CorePath() + "\\fILE.txt"), (temp.path() / "FILE.txt").string());
}

TEST(HostPath, NameFoundNowhereIsKeptSoItCanBeCreated) {
    TempFolder temp;
    std::filesystem::create_directory(temp.path() / "All");
    EXPECT_EQ(HostPath(temp.CorePath() + "\\all\\New.txt"), (temp.path() / "All" / "New.txt").string());
    EXPECT_EQ(HostPath(temp.CorePath() + "\\none\\x"), (temp.path() / "none" / "x").string());
}

TEST(ListFolder, SortsByGbkBytesAndMarksFolders) {
    TempFolder temp;
    for (const char* name : {"b.mp3", "数学.mp3", "A.mp3", "a.mp3"}) WriteFile(temp.path() / HostName(name), "");
    std::filesystem::create_directory(temp.path() / "dir");
    std::vector<FolderEntry> entries = ListFolder(temp.CorePath());
    std::vector<std::string> names;
    for (const FolderEntry& entry : entries) names.push_back(entry.name + (entry.isFolder ? "/" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"A.mp3", "a.mp3", "b.mp3", "dir/", "数学.mp3"}));
    EXPECT_TRUE(ListFolder(temp.CorePath() + "\\missing").empty());
}

}  // namespace
}  // namespace quendra
