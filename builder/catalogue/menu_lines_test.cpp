#include "menu_lines.h"

#include "host_path.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace quendra {
namespace {

using testing::ReadFile;
using testing::RecordingUserInterface;
using testing::TempFolder;

class MenuLinesTest : public ::testing::Test {
protected:
    MenuLinesTest() : state(ui, folder.CorePath()) {
        state.menuFile = CreateFileAt(ui, folder.CorePath() + "\\Menu.txt");
        state.libraryFile = CreateFileAt(ui, folder.CorePath() + "\\ZhuKu.txt");
    }

    std::string Menu() {
        EXPECT_TRUE(state.menuFile->Close());
        return ReadFile(folder.path() / "Menu.txt");
    }
    std::string Library() {
        EXPECT_TRUE(state.libraryFile->Close());
        return ReadFile(folder.path() / "ZhuKu.txt");
    }

    TempFolder folder;
    RecordingUserInterface ui;
    LineState state;
};

TEST_F(MenuLinesTest, LeavesAreNumberedFromZeroAndBranchesTakeNoNumber) {
    WriteMenuLine(state, 1, "第一章", MenuEntryType::kHeading, std::nullopt);
    state.entryLevel = 2;
    WriteGroupLine(state, SectionTitle::kTeacherTips);
    WriteMenuLine(state, 3, "课文", MenuEntryType::kTextPage, TakeRecordNo(state));
    WriteLibraryLine(state, LibraryRecordKind::kText, "正文\t带TAB\r内\n格");
    WriteMenuLine(state, 3, "Flash", MenuEntryType::kFlash, TakeRecordNo(state));
    EXPECT_EQ(state.libraryLines, 1) << "the Flash leaf awaits its line";
    BeginLibraryLine(state, LibraryRecordKind::kMedia);
    AppendLibraryNumber(state, 0);
    EXPECT_TRUE(state.libraryLineOpen);
    AppendLibraryNumber(state, 10281);
    EndLibraryLine(state);
    EXPECT_FALSE(state.libraryLineOpen);
    EXPECT_EQ(state.libraryLines, state.recordNo);

    EXPECT_EQ(Menu(),
              "1\t第一章\t0\t\r\n"
              "2\t名师点拨\tP\t\r\n"
              "3\t课文\t@\t0\r\n"
              "3\tFlash\ta\t1\r\n");
    EXPECT_EQ(Library(), "1\t正文\t带TAB\r内\r格\r\n2\t0\t10281\r\n");
    EXPECT_EQ(state.recordNo, 2);
}

TEST_F(MenuLinesTest, LineCompletedByAnotherWriterEqualsLineWrittenWhole) {
    OpenMenuLine(state, 2, "第一节");
    FinishMenuLine(state, MenuEntryType::kQuestionSet, TakeRecordNo(state));
    WriteMenuLine(state, 2, "第一节", MenuEntryType::kQuestionSet, 0);
    std::string menu = Menu();
    EXPECT_EQ(menu.substr(0, menu.size() / 2), menu.substr(menu.size() / 2));
    EXPECT_FALSE(state.menuLineOpen);
}

TEST_F(MenuLinesTest, CoursewareLeafAndExamPaperHaveTheirRawTypeBytes) {
    OpenMenuLine(state, 1, "VX课件");
    FinishMenuLine(state, MenuEntryType::kCourseware, TakeRecordNo(state));
    OpenMenuLine(state, 1, "期中试卷");
    state.menuLineOpen = false;  // the formatter clears the flag before the paper extends the line
    ExtendMenuTitle(state, "100分");
    ExtendMenuTitle(state, "90分钟");
    FinishMenuLine(state, MenuEntryType::kExamPaper, std::nullopt);

    EXPECT_EQ(Menu(), "1\tVX课件\t\x80\t0\r\n1\t期中试卷~~~100分~~~90分钟\t\x90\t\r\n");
}

TEST_F(MenuLinesTest, LineBreaksInTitlesBecomeSpaces) {
    WriteMenuLine(state, 1, "第一章\n有理数", MenuEntryType::kHeading, std::nullopt);
    OpenMenuLine(state, 2, "1.1\n正数");
    EXPECT_EQ(state.openedTitle, "1.1 正数");
    ExtendMenuTitle(state, "课堂\n实录");
    FinishMenuLine(state, MenuEntryType::kVideo, TakeRecordNo(state));

    EXPECT_EQ(Menu(), "1\t第一章 有理数\t0\t\r\n2\t1.1 正数~~~课堂 实录\t`\t0\r\n");
}

TEST_F(MenuLinesTest, CloseMenuLineCompletesAnOpenLineOnce) {
    CloseMenuLine(state);
    OpenMenuLine(state, 1, "目录");
    CloseMenuLine(state);
    CloseMenuLine(state);
    EXPECT_EQ(Menu(), "1\t目录\t0\t\r\n");
}

TEST_F(MenuLinesTest, GroupLineTakesTheConfiguredNameAndChangesNoState) {
    state.configText = "标题\r\n实践探究:动手实验\r\n";
    state.entryLevel = 3;
    WriteGroupLine(state, SectionTitle::kInquiry);
    EXPECT_EQ(Menu(), "3\t动手实验\tP\t\r\n");
    EXPECT_EQ(state.entryLevel, 3);
    EXPECT_EQ(state.recordNo, 0);
}

TEST(SectionTitleTable, TitlesFitTheirNineteenBytes) {
    for (std::string_view title : kSectionTitleTable) EXPECT_LE(title.size(), 19u) << title;
}

}  // namespace
}  // namespace quendra
