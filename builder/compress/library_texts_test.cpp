#include "library_texts.h"

#include "step_test.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace quendra {
namespace {

using testing::ReadFile;
using testing::RecordingUserInterface;
using testing::WorkingFolder;
using testing::WriteFile;

class LibraryTexts : public testing::StepTest {
protected:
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

// A 0x01 after the literal-bit prefix would open literal bits and a 0x02
// change the code; CRs at the end would make a CR LF with the closing 0x0A
// and split the line in two. The rest of the line stays as it is.
TEST_F(LibraryTexts, BytesThatWouldChangeHowALineIsEncodedAreDropped) {
    const struct {
        const char* what;
        std::string source;
        std::string compressed;
        bool dropped;
    } cases[] = {
        {"CR ending a text line", "1\tA\r\r\n", "A\n\r\n", true},
        {"several CRs ending a text line", "1\tA\r\r\r\n", "A\n\r\n", true},
        {"lone CR inside a text line", "1\ta\rb\r\n", "a\rb\n\r\n", false},
        {"0x01 inside a text line", "1\tab\x01" "cd中文\r\n", "abcd中文\n\r\n", true},
        {"0x01 as a second byte", "1\t\xC4\x01x\r\n", "\xC4x\n\r\n", true},
        {"0x02 inside a text line", "1\ta\x02中\x02\r\n", "a中\n\r\n", true},
        {"literal-bit prefix", "1\t\x01" "1[5]\x01x\r\n", "\x01" "1[5]\x01x\n\r\n", false},
        {"0x01 after the prefix", "1\t\x01" "1\x01" "a\x01" "b\r\n", "\x01" "1\x01" "ab\n\r\n", true},
        {"0x01 at the start without a second one, ending in CR", "1\t\x01" "10\r\r\n", "10\n\r\n", true},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        WriteFile(folder.AllFile("ZhuKu.txt"), "2\t5\r\n" + c.source);

        EXPECT_TRUE(FormatLibraryFile(app, "ZhuKu.txt", "ZhuKu1.txt", LibraryFileMode::kTextPayloads)) << c.what;

        EXPECT_EQ(All("ZhuKu1.txt"), c.compressed) << c.what;
        std::vector<std::string> expected;
        if (c.dropped) expected.push_back("\"" + folder.path().string() + "/all/ZhuKu.txt\" 文件中第2行的控制字符已去掉 !");
        EXPECT_EQ(ui.messages, expected) << c.what;
        EXPECT_EQ(ui.Failures(), 0) << c.what;
    }
    // The questions too.
    ui.messages.clear();
    WriteFile(folder.AllFile("Ti.txt"), "q\t答\r\r\n\x01" "1\x01\r\n");
    EXPECT_TRUE(FormatLibraryFile(app, "Ti.txt", "Ti1.txt", LibraryFileMode::kWholeLines));
    EXPECT_EQ(All("Ti1.txt"), "q\t答\n\r\n\x01" "1\x01\n\r\n");
    EXPECT_EQ(ui.messages, std::vector<std::string>{"\"" + folder.path().string() + "/all/Ti.txt\" 文件中第1行的控制字符已去掉 !"});
}

TEST_F(LibraryTexts, GoesOnWithTheQuestionsWhenTheLibraryIsMissing) {
    WriteFile(folder.AllFile("ZhuKu1.txt"), "stale");
    WriteFile(folder.AllFile("Ti.txt"), "q\r\n");

    EXPECT_EQ(OnFormatLibraries(app), StepOutcome::kEndedEarly);

    EXPECT_EQ(All("ZhuKu1.txt"), "");
    EXPECT_EQ(All("Ti1.txt"), "q\n\r\n");
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_TRUE(ui.messages[0].starts_with("not open ") && ui.messages[0].ends_with("/all/ZhuKu.txt"));
    EXPECT_EQ(ui.messages[1], "打开文件失败!");
    EXPECT_EQ(ui.messages[2], "OK");
}

TEST_F(LibraryTexts, TargetThatCannotBeWrittenEndsTheStepEarly) {
    WriteFile(folder.AllFile("ZhuKu.txt"), "1\ta\r\n");
    WriteFile(folder.AllFile("Ti.txt"), std::string(200, 'q') + "\r\n");

    {
        testing::FileSizeLimit fullDisk(100);
        EXPECT_EQ(OnFormatLibraries(app), StepOutcome::kEndedEarly);
    }

    EXPECT_EQ(All("ZhuKu1.txt"), "a\n\r\n");
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"not write " + folder.path().string() + "/all/Ti1.txt", "OK"}));
    EXPECT_EQ(ui.Failures(), 1);
}

TEST_F(LibraryTexts, TargetThatCannotBeCreatedIsReported) {
    std::filesystem::create_directory(folder.AllFile("Ti1.txt"));
    WriteFile(folder.AllFile("Ti.txt"), "q\r\n");

    EXPECT_FALSE(FormatLibraryFile(app, "Ti.txt", "Ti1.txt", LibraryFileMode::kWholeLines));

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

TEST_F(LibraryTexts, RestoreEndsWithoutOkWhenTheTextLinesAndMarkedLinesDoNotPair) {
    const struct {
        const char* what;
        std::string marked;
        std::string mainText;  // what it has written when it ends
        std::string_view unpaired;  // the file and line that the message names
    } cases[] = {
        {"too few marked lines", "a\n\r\n", "1\ta\n\r\n2\t5\r\n", "/all/ZhuKu.txt\" 文件中第3行"},
        {"too many marked lines", "a\n\r\nb\n\r\nc\n\r\n", "1\ta\n\r\n2\t5\r\n1\tb\n\r\n5\t1\t2\r\n",
         "/all/ZhuKu1_unzip.txt\" 文件中第3行"},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        WriteFile(folder.AllFile("ZhuKu.txt"), "1\ta\r\n2\t5\r\n1\tb\r\n5\t1\t2\r\n");
        WriteFile(folder.AllFile("ZhuKu1_unzip.txt"), c.marked);

        EXPECT_EQ(OnRestoreMainLibrary(app), StepOutcome::kEndedEarly) << c.what;

        EXPECT_EQ(All("main.txt"), c.mainText) << c.what;
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_TRUE(ui.messages[0].starts_with("\"" + folder.path().string())) << ui.messages[0];
        EXPECT_NE(ui.messages[0].find(c.unpaired), std::string::npos) << ui.messages[0];
        EXPECT_NE(ui.messages[0].find("/all/ZhuKu.txt\""), std::string::npos) << ui.messages[0];
        EXPECT_NE(ui.messages[0].find("/all/ZhuKu1_unzip.txt\""), std::string::npos) << ui.messages[0];
    }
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
