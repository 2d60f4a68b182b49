#include "library_texts.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace quendra {
namespace {

using testing::ReadFile;
using testing::RecordingUserInterface;
using testing::WorkingFolder;
using testing::WriteFile;

class LibraryTexts : public ::testing::Test {
protected:
    std::string All(std::string_view name) const { return ReadFile(folder.AllFile(name)); }

    WorkingFolder folder;
    RecordingUserInterface ui;
    AppState app{ui, folder.CorePath()};
};

TEST_F(LibraryTexts, KeepsThePayloadsOfTextLinesAndEveryQuestion) {
    WriteFile(folder.AllFile("ZhuKu.txt"),
              "1\t第一段\tTAB\r\n"   // the payload keeps its TABs
              "1\t\r\n"              // an empty payload
              "2\t10\t20\r\n3\t0\r\n4\t1\t2\r\n5\t0\t9\r\n"
              "01\tnot a text\r\n1 \tnot a text\r\n1\r\n"  // only exactly "1" before a TAB
              "1\ta\rb\r\n"          // a lone CR stays inside the line
              "1\tno line end");
    WriteFile(folder.AllFile("Ti.txt"), "6\t\t5\t题干\t答案\t\t\r\n\r\n45\t1\t\t\t\t\t\r\nlast");

    EXPECT_EQ(OnFormatLibraries(app), StepOutcome::kCompleted);

    EXPECT_EQ(All("ZhuKu1.txt"), "第一段\tTAB\n\r\n\n\r\na\rb\n\r\n");
    EXPECT_EQ(All("Ti1.txt"), "6\t\t5\t题干\t答案\t\t\n\r\n\n\r\n45\t1\t\t\t\t\t\n\r\n");
    EXPECT_EQ(ui.messages, std::vector<std::string>{"OK"});
    EXPECT_EQ(ui.waitDepth, 0);
    EXPECT_EQ(ui.waitCursorsBegun, 1);
}

TEST_F(LibraryTexts, GoesOnWithTheQuestionsWhenTheLibraryIsMissing) {
    WriteFile(folder.AllFile("ZhuKu1.txt"), "stale");
    WriteFile(folder.AllFile("Ti.txt"), "q\r\n");

    EXPECT_EQ(OnFormatLibraries(app), StepOutcome::kCompleted);

    EXPECT_EQ(All("ZhuKu1.txt"), "");
    EXPECT_EQ(All("Ti1.txt"), "q\n\r\n");
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_TRUE(ui.messages[0].starts_with("not open ") && ui.messages[0].ends_with("/all/ZhuKu.txt"));
    EXPECT_EQ(ui.messages[1], "打开文件失败!");
    EXPECT_EQ(ui.messages[2], "OK");
}

TEST_F(LibraryTexts, TargetThatCannotBeCreatedIsReported) {
    std::filesystem::create_directory(folder.AllFile("Ti1.txt"));
    WriteFile(folder.AllFile("Ti.txt"), "q\r\n");

    FormatLibraryFile(app, "Ti.txt", "Ti1.txt", LibraryFileMode::kWholeLines);

    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[0].starts_with("not create "));
    EXPECT_EQ(ui.messages[1], "新建文件失败!");
}

TEST_F(LibraryTexts, RestoresTheMainLibraryWithTheSwitchMarkedTexts) {
    WriteFile(folder.AllFile("ZhuKu.txt"), "1\tab你\r\n2\t5\r\n01\tx\r\n1\t\r\nno tab\r\n1\r\n6\tz\r\n");
    WriteFile(folder.AllFile("ZhuKu1_unzip.txt"), "ab\x02你\n\r\n\n\r\n");

    EXPECT_EQ(OnRestoreMainLibrary(app), StepOutcome::kCompleted);

    EXPECT_EQ(All("main.txt"), "1\tab\x02你\n\r\n2\t5\r\n01\tx\r\n1\t\n\r\nno tab\r\n1\r\n6\tz\r\n");
    EXPECT_EQ(ui.messages, std::vector<std::string>{"OK"});
}

TEST_F(LibraryTexts, RestoreEndsWithoutOkWhenATextLineHasNoMarkedLine) {
    WriteFile(folder.AllFile("ZhuKu.txt"), "1\ta\r\n2\t5\r\n1\tb\r\n5\t1\t2\r\n");
    WriteFile(folder.AllFile("ZhuKu1_unzip.txt"), "a\n\r\n");

    EXPECT_EQ(OnRestoreMainLibrary(app), StepOutcome::kEndedEarly);

    EXPECT_EQ(All("main.txt"), "1\ta\n\r\n2\t5\r\n");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].starts_with("\"" + folder.path().string()));
    EXPECT_TRUE(ui.messages[0].find("/all/ZhuKu.txt\" 文件中第3行") != std::string::npos) << ui.messages[0];
    EXPECT_TRUE(ui.messages[0].find("/all/ZhuKu1_unzip.txt\"") != std::string::npos) << ui.messages[0];
}

TEST_F(LibraryTexts, RestoreNeedsBothTexts) {
    WriteFile(folder.AllFile("ZhuKu.txt"), "1\ta\r\n");

    EXPECT_EQ(OnRestoreMainLibrary(app), StepOutcome::kEndedEarly);

    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[0].ends_with("/all/ZhuKu1_unzip.txt"));
    EXPECT_EQ(ui.messages[1], "打开文件失败!");
}

}  // namespace
}  // namespace quendra
