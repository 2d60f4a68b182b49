#include "host_path.h"

#include "test_support.h"
#include "text_encoding.h"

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

// Characters GBK lacks take GB18030's four bytes in the core and come back
// whole; the path's own message form names them too.
TEST(HostPath, AnyHostPathSurvivesTheCore) {
    TempFolder temp;
    // Names outside GBK are built out of the assertions, whose text the
    // compiler would have to put into GBK.
    const std::filesystem::path folder = temp.path() / reinterpret_cast<const char*>(u8"작업 폴더😀");
    const std::filesystem::path korean = folder / reinterpret_cast<const char*>(u8"목록🙂.xls");
    const std::filesystem::path chinese = folder / HostName("目录.xls");
    std::filesystem::create_directory(folder);
    WriteFile(korean, "");
    WriteFile(chinese, "");

    const std::string core = CorePath(folder.string());
    EXPECT_EQ(HostPath(core), folder.string());
    EXPECT_EQ(GbkToUtf8(DisplayPath(core)), folder.string());
    std::vector<std::string> names;
    for (const FolderEntry& entry : ListFolder(core)) names.push_back(HostPath(core + "\\" + entry.name));
    const std::vector<std::string> expected{korean.string(), chinese.string()};  // 0x83... before 0xC4...
    EXPECT_EQ(names, expected);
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
