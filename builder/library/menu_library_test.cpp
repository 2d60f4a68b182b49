#include "menu_library.h"

#include "file_routines.h"
#include "host_path.h"
#include "menu_tables.h"
#include "menu_tables_reader.h"
#include "step_test.h"
#include "test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace quendra {
namespace {

using testing::Hex;
using testing::MenuNode;
using testing::ReadFile;
using testing::ReadMenuTables;
using testing::RecordingUserInterface;
using testing::WorkingFolder;
using testing::WriteFile;

class MenuLibraryTest : public testing::StepTest {
protected:
    StepOutcome Run(std::string_view menuText) {
        WriteFile(folder.AllFile("Menu.txt"), menuText);
        return OnBuildMenuLibrary(app);
    }
    std::string MenuTextDisplayName() const { return DisplayPath(AllFilePath(app.workDir, "Menu.txt")); }
};

TEST_F(MenuLibraryTest, FourLinesOfTwoLevelsByteForByte) {
    EXPECT_EQ(Run("1\ta\t0\t\r\n2\tb\tB\t0\r\n2\tc\tB\t1\r\n1\td\tB\t2\r\n"), StepOutcome::kCompleted);

    std::string index =
        Hex("FF FF FF FF 02 00 01 02 00 00 00 00 12 00 00 00 18 00 00 00 02 00 00 00 "
            "00 00 00 00 02 00 02 02 06 00 00 00 0C 00 00 00 00 00 00 00 01 00 00 00");
    std::string titles = Hex("04 00 61 0A 30 00 04 00 62 0A 42 00 04 00 63 0A 42 00 04 00 64 0A 42 00");
    EXPECT_EQ(All("Menu.Ind"), index);
    EXPECT_EQ(All("Menu.dat"), titles);
    EXPECT_EQ(All("menu.bin"), Hex("08 00 00 00 38 00 00 00") + index + titles);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"OK!"});
    EXPECT_EQ(ui.waitCursorsBegun, 1);
    EXPECT_EQ(ui.waitDepth, 0);
}

TEST_F(MenuLibraryTest, EmptyMenuTextGivesTheRootTableAlone) {
    EXPECT_EQ(Run(""), StepOutcome::kCompleted);
    EXPECT_EQ(All("Menu.Ind"), Hex("FF FF FF FF 00 00"));
    EXPECT_EQ(All("Menu.dat"), "");
    EXPECT_EQ(All("menu.bin"), Hex("08 00 00 00 0E 00 00 00 FF FF FF FF 00 00"));
}

TEST_F(MenuLibraryTest, LastLineWithoutLineEndIsNotAnEntry) {
    // The branch's only child would be the open line: its table has no entries.
    EXPECT_EQ(Run("1\ta\t0\t\r\n2\tb\t@\t0"), StepOutcome::kCompleted);
    EXPECT_EQ(All("Menu.Ind"), Hex("FF FF FF FF 01 00 01 00 00 00 00 0F 00 00 00  00 00 00 00 00 00"));
    EXPECT_EQ(All("Menu.dat"), Hex("04 00 61 0A 30 00"));
}

TEST(MenuTables, TitlesTurnEachTripleTildeIntoATabAndKeepTheTypeByte) {
    struct Case {
        std::string line;
        std::string title;
        char type;
    };
    const Case cases[] = {
        {"1\ta~~~b\t@\t0\r\n", "a\tb", '@'},
        {"1\t~~~~\t@\t0\r\n", "\t~", '@'},
        {"1\t~~\t@\t0\r\n", "~~", '@'},
        {"1\t~~~~~~\t@\t0\r\n", "\t\t", '@'},
        {"1\t卷~~~100~~~90\t\x90\t\r\n", "卷\t100\t90", '\x90'},
        // 詞 and 葉 end in '~' (D4 7E, C8 7E), which stays with them.
        {"1\t期中單詞~~~100分~~~90分钟\t\x90\t\r\n", "期中單詞\t100分\t90分钟", '\x90'},
        {"1\t單詞~~~葉~~~~\t@\t0\r\n", "單詞\t葉\t~", '@'},
        {"1\t詞~~\t@\t0\r\n", "詞~~", '@'},
        {"1\t课件\t\x80\t3\r\n", "课件", '\x80'},
        {"1\tno type\r\n", "no type", '\0'},
    };
    for (const Case& c : cases) {
        MenuTables tables = BuildMenuTables(c.line, "Menu.txt");
        testing::MenuReading reading = ReadMenuTables(tables.index, tables.titles);
        ASSERT_EQ(reading.fault, "") << c.line;
        ASSERT_EQ(reading.nodes.size(), 1u) << c.line;
        EXPECT_EQ(reading.nodes[0].title, c.title) << c.line;
        EXPECT_EQ(reading.nodes[0].type, c.type) << c.line;
    }
}

TEST(MenuTables, LeafValuesAreWrittenAsTheyStand) {
    MenuTables tables = BuildMenuTables("1\ta\t@\t 7\r\n1\tb\t@\t-2\r\n1\tc\t@\t5x\r\n1\td\t@\t0\r\n", "Menu.txt");
    testing::MenuReading reading = ReadMenuTables(tables.index, tables.titles);
    ASSERT_EQ(reading.fault, "");
    std::vector<std::int32_t> values;
    for (const MenuNode& node : reading.nodes) values.push_back(node.value);
    EXPECT_EQ(values, (std::vector<std::int32_t>{7, -2, 5, 0}));
}

// The tree as depth and title per line, in the order of the tables.
std::vector<std::string> Tree(std::string_view menuText) {
    MenuTables tables = BuildMenuTables(menuText, "Menu.txt");
    testing::MenuReading reading = ReadMenuTables(tables.index, tables.titles);
    EXPECT_EQ(reading.fault, "") << menuText;
    std::vector<std::string> tree;
    for (const MenuNode& node : reading.nodes) {
        tree.push_back(std::to_string(node.depth) + (node.branch ? " +" : " ") + node.title);
    }
    return tree;
}

TEST(MenuTables, EveryLineAppearsOnceInItsOrderWhateverTheLevels) {
    struct Case {
        std::string_view menuText;
        std::vector<std::string> tree;
    };
    const Case cases[] = {
        // Well-formed levels.
        {"1\ta\t0\t\r\n2\tb\t0\t\r\n3\tc\t@\t0\r\n2\td\t@\t1\r\n1\te\t@\t2\r\n", {"0 +a", "1 +b", "2 c", "1 d", "0 e"}},
        // A branch without children gets a table without entries.
        {"1\ta\t0\t\r\n1\tb\t@\t0\r\n", {"0 +a", "0 b"}},
        {"1\ta\t0\t\r\n2\tb\t0\t\r\n1\tc\t@\t0\r\n", {"0 +a", "1 +b", "0 c"}},
        {"1\ta\t0\t\r\n", {"0 +a"}},
        // A line more than one level below a branch is its child.
        {"1\ta\t0\t\r\n3\tb\t@\t0\r\n2\tc\t@\t1\r\n1\td\t@\t2\r\n", {"0 +a", "1 b", "1 c", "0 d"}},
        {"1\ta\t0\t\r\n4\tb\t0\t\r\n5\tc\t@\t0\r\n2\td\t@\t1\r\n", {"0 +a", "1 +b", "2 c", "1 d"}},
        // A line below a leaf is the leaf's sibling.
        {"1\ta\t@\t0\r\n2\tb\t@\t1\r\n", {"0 a", "0 b"}},
        {"1\ta\t0\t\r\n2\tb\t@\t0\r\n3\tc\t@\t1\r\n2\td\t@\t2\r\n", {"0 +a", "1 b", "1 c", "1 d"}},
        // Lines above the first line's level still belong to the root.
        {"2\ta\t@\t0\r\n1\tb\t@\t1\r\n", {"0 a", "0 b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Tree(c.menuText), c.tree) << c.menuText;
}

TEST(MenuTables, NineLevelsDeepWithAnEmptyBranchAtTheBottom) {
    std::string menuText;
    for (char level = '1'; level <= '9'; ++level) menuText += std::string(1, level) + "\tx\t0\t\r\n";
    std::vector<std::string> tree = Tree(menuText);
    ASSERT_EQ(tree.size(), 9u);
    EXPECT_EQ(tree.back(), "8 +x");
}

// None of them leaves the menu library of an earlier book for the merge.
TEST_F(MenuLibraryTest, FilesThatCannotBeReadOrCreatedEndTheStepAfterTheirMessages) {
    std::string all = DisplayPath(folder.CorePath() + "\\all\\");
    WriteFile(folder.AllFile("menu.bin"), "an earlier book's menu");
    EXPECT_EQ(OnBuildMenuLibrary(app), StepOutcome::kEndedEarly);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"not open " + all + "Menu.txt", "打开文件失败!", "OK!"}));
    EXPECT_FALSE(std::filesystem::exists(folder.AllFile("menu.bin")));

    for (std::string_view blocked : {"Menu.Ind", "Menu.dat", "menu.bin"}) {
        ui.messages.clear();
        if (blocked != "menu.bin") WriteFile(folder.AllFile("menu.bin"), "an earlier book's menu");
        std::filesystem::create_directory(folder.AllFile(blocked));
        EXPECT_EQ(Run("1\ta\t@\t0\r\n"), StepOutcome::kEndedEarly) << blocked;
        // A folder in the menu library's place cannot be removed before the build.
        std::vector<std::string> expected{"not create " + all + std::string(blocked), "新建文件失败!", "OK!"};
        if (blocked == "menu.bin") expected = {"not remove " + all + "menu.bin", "OK!"};
        EXPECT_EQ(ui.messages, expected) << blocked;
        EXPECT_FALSE(std::filesystem::is_regular_file(folder.AllFile("menu.bin"))) << blocked;
        std::filesystem::remove(folder.AllFile(blocked));
    }
    EXPECT_EQ(ui.waitDepth, 0);
}

TEST_F(MenuLibraryTest, TablesThatCannotBeWrittenLeaveNoMenuLibrary) {
    WriteFile(folder.AllFile("menu.bin"), "an earlier book's menu");
    WriteFile(folder.AllFile("Menu.txt"), "1\t" + std::string(200, 'a') + "\t@\t0\r\n");
    {
        testing::FileSizeLimit fullDisk(100);
        EXPECT_EQ(OnBuildMenuLibrary(app), StepOutcome::kEndedEarly);
    }
    EXPECT_EQ(ui.messages,
              (std::vector<std::string>{"not write " + DisplayPath(AllFilePath(app.workDir, "Menu.dat")), "OK!"}));
    EXPECT_FALSE(std::filesystem::exists(folder.AllFile("menu.bin")));
}

TEST_F(MenuLibraryTest, TextBeyondTheFieldsOfTheTablesIsRefusedAndLeavesNoMenuLibrary) {
    struct Case {
        std::string menuText;
        std::string message;  // after the file's name
    };
    std::string leaves;
    for (int i = 0; i < 0xFFFF; ++i) leaves += "2\ta\t@\t0\r\n";
    std::string deepest;
    for (char level = '1'; level <= '9'; ++level) deepest += std::string(1, level) + "\tx\t0\t\r\n";
    const Case cases[] = {
        {"1\ta\t0\t\r\n" + leaves + "2\ta\t@\t0\r\n", "\" 文件中第2行起的一层目录超过65535项 !"},
        {"1\ta\t@\t0\r\n1\t" + std::string(0xFFFF - 2, 'x') + "\t@\t1\r\n", "\" 文件中第2行的标题超过65532字节 !"},
        // A level is one digit from 1 to 9: "10" would read as 1.
        {deepest + "10\tx\t0\t\r\n11\tB\tB\t0\r\n", "\" 文件中第10行的层级不是1到9 !"},
        {"1\ta\t0\t\r\n0\tb\t@\t0\r\n", "\" 文件中第2行的层级不是1到9 !"},
        {"\r\n1\ta\t@\t0\r\n", "\" 文件中第1行的层级不是1到9 !"},
        {"1\ta\t0\t\r\n\xB0\tb\t@\t0\r\n", "\" 文件中第2行的层级不是1到9 !"},
        {"1\ta\t@\t0\r\n 2\tb\t@\t1\r\n", "\" 文件中第2行的层级不是1到9 !"},
    };
    for (const Case& c : cases) {
        WriteFile(folder.AllFile("menu.bin"), "an earlier book's menu");
        ui.messages.clear();
        EXPECT_EQ(Run(c.menuText), StepOutcome::kEndedEarly);
        EXPECT_EQ(ui.messages, (std::vector<std::string>{"\"" + MenuTextDisplayName() + c.message, "OK!"}));
        EXPECT_FALSE(std::filesystem::exists(folder.AllFile("menu.bin")));
        EXPECT_EQ(All("Menu.Ind"), "");
    }
    // At the limits the tables still hold everything.
    EXPECT_EQ(Run("1\ta\t0\t\r\n" + leaves + "1\t" + std::string(0xFFFF - 3, 'x') + "\t@\t1\r\n"),
              StepOutcome::kCompleted);
    testing::MenuReading reading = ReadMenuTables(All("Menu.Ind"), All("Menu.dat"));
    EXPECT_EQ(reading.fault, "");
    EXPECT_EQ(reading.nodes.size(), 0xFFFFu + 2);
}

}  // namespace
}  // namespace quendra
