#include "symbol_streams.h"

#include "child_process.h"
#include "encoder_table.h"
#include "table_batch_file.h"
#include "step_test.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace quendra {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::RecordingUserInterface;
using testing::TempFolder;
using testing::WorkingFolder;
using testing::WriteFile;

// 你 (C4 E3) and 好 (BA C3); hex escapes stop at a literal's end.
#define NI "\xC4\xE3"
#define HAO "\xBA\xC3"

struct SplitCase {
    const char* what;
    std::string line;
    std::string singleByte;
    std::string doubleByte;
    std::string marked;
};

TEST(SymbolStreams, SplitsLinesByTheCharacterRule) {
    const SplitCase cases[] = {
        {"text, a run, text", "ab" NI "c\n", "ab\x02" "c\n", NI "\x02", "ab\x02" NI "\x02" "c\n"},
        {"empty text line", "\n", "\n", "", "\n"},
        {"single-byte text only", "abc\n", "abc\n", "", "abc\n"},
        {"run before the closing 0x0A", NI HAO "\n", "\x02\n", NI HAO "\x02", "\x02" NI HAO "\x02\n"},
        {"two runs around a space", NI " " HAO "\n", "\x02 \x02\n", NI "\x02" HAO "\x02",
         "\x02" NI "\x02 \x02" HAO "\x02\n"},
        {"second bytes below 0x80", "\x81@\x81" "Az\n", "\x02z\n", "\x81@\x81" "A\x02", "\x02\x81@\x81" "A\x02z\n"},
        {"first byte before the closing 0x0A", "a\xC4\n", "a\x02", "\xC4\n", "a\x02\xC4\n"},
        {"literal-bit prefix", "\x01" "10\x01x\n", "x\n", "", "\x01" "10\x01x\n"},
        {"prefix holding a double-byte character", "\x01" NI "\x01" NI "\n", "\x02\n", NI "\x02",
         "\x01" NI "\x01\x02" NI "\x02\n"},
        {"0x01 inside the line", "a\x01" "b\n", "a\x01" "b\n", "", "a\x01" "b\n"},
        {"0x01 at the start without a second one", "\x01" "10" NI "\n", "\x01" "10\x02\n", NI "\x02",
         "\x01" "10\x02" NI "\x02\n"},
        {"first byte ending the line", "a" NI "\xC4", "a\x02", NI "\xC4", "a\x02" NI "\xC4"},
    };
    for (const SplitCase& c : cases) {
        LineStreams streams;
        SplitSourceLine(c.line, streams);
        EXPECT_EQ(streams.singleByte, c.singleByte) << c.what;
        EXPECT_EQ(streams.doubleByte, c.doubleByte) << c.what;
        EXPECT_EQ(streams.marked, c.marked) << c.what;
    }
}

// A batch file that notes its folder, QUENDRA_PEMBRA and the streams it found.
void WriteBatchFile(const WorkingFolder& folder, std::string_view tail = "") {
    WriteFile(folder.path() / "hfm.bat",
              "pwd > ran.txt\nprintf '%s\\n' \"$QUENDRA_PEMBRA\" >> ran.txt\n"
              "cat all/Byte.txt all/Word.txt > streams.txt\n" + std::string(tail));
}

class SplitStep : public testing::StepTest {
protected:
    void WriteBatchFile(std::string_view tail = "") { quendra::WriteBatchFile(folder, tail); }
};

TEST_F(SplitStep, WritesTheLibraryThenTheQuestionsAndRunsTheBatchFileOnThem) {
    WriteFile(folder.AllFile("ZhuKu1.txt"), "ab" NI "c\n\r\n\n\r\nlast");
    WriteFile(folder.AllFile("Ti1.txt"), HAO " x\n\r\n");
    WriteBatchFile();

    EXPECT_EQ(OnSplitByteStreams(app), StepOutcome::kCompleted);

    EXPECT_EQ(All("Byte.txt"), "ab\x02" "c\n\n\x02 x\n");
    EXPECT_EQ(All("Word.txt"), NI "\x02" HAO "\x02");
    EXPECT_EQ(All("ZhuKu1_unzip.txt"), "ab\x02" NI "\x02" "c\n\r\n\n\r\n");
    EXPECT_EQ(All("Ti1_unzip.txt"), "\x02" HAO "\x02 x\n\r\n");
    EXPECT_EQ(ReadFile(folder.path() / "streams.txt"), All("Byte.txt") + All("Word.txt"));
    std::string ran = ReadFile(folder.path() / "ran.txt");
    EXPECT_EQ(ran.substr(0, ran.find('\n')), fs::canonical(folder.path()).string());
    EXPECT_TRUE(fs::equivalent(ran.substr(ran.find('\n') + 1, ran.size() - ran.find('\n') - 2), PEMBRA_PATH)) << ran;
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.waitDepth, 0);
    EXPECT_EQ(ui.waitCursorsBegun, 1);
}

// The tables that the batch file finds, with their sizes: none from an
// earlier run (encoder tables included), and the empty tables of an empty
// stream.
TEST_F(SplitStep, TheBatchFileFindsNoEarlierTablesAndEmptyOnesForAnEmptyStream) {
    const struct {
        const char* what;
        std::string texts;
        std::string tablesFound;
    } cases[] = {
        {"double-byte text", "a" NI "\n\r\n", ""},
        {"no double-byte text", "a\n\r\n", "word.cod 0\nhfmword.bin 0\n"},
        {"no text", "", "byte.cod 0\nhfmbyte.bin 0\nword.cod 0\nhfmword.bin 0\n"},
    };
    for (const auto& c : cases) {
        for (const char* table : {"byte.cod", "hfmbyte.bin", "word.cod", "hfmword.bin", "hfmbyte.txt", "hfmword.txt"}) {
            WriteFile(folder.AllFile(table), "another book's");
        }
        WriteFile(folder.AllFile("ZhuKu1.txt"), c.texts);
        WriteFile(folder.AllFile("Ti1.txt"), "");
        WriteBatchFile("for table in byte.cod hfmbyte.bin word.cod hfmword.bin hfmbyte.txt hfmword.txt; do\n"
                       "  if [ -e all/$table ]; then echo $table $(wc -c < all/$table); fi\n"
                       "done > tables.txt\n");

        EXPECT_EQ(OnSplitByteStreams(app), StepOutcome::kCompleted) << c.what;

        EXPECT_EQ(ReadFile(folder.path() / "tables.txt"), c.tablesFound) << c.what;
        EXPECT_TRUE(ui.messages.empty()) << c.what;
    }
}

// A file of the step that cannot be removed, created or written ends it
// before the batch file runs, with the file routine's one message.
TEST(SplitStepFile, ThatFailsEndsTheStepBeforeTheBatchFile) {
    const struct {
        const char* what;
        void (*spoil)(const WorkingFolder& folder);
        std::uint64_t fileSizeLimit;  // 0: none
        const char* file;
        const char* message;
        bool sourcesSplit;
    } cases[] = {
        {"a table that cannot be removed",
         [](const WorkingFolder& folder) { fs::create_directories(folder.AllFile("word.cod") / "inside"); }, 0,
         "word.cod", "not remove ", false},
        {"a stream that cannot be created",
         [](const WorkingFolder& folder) { fs::create_directory(folder.AllFile("Word.txt")); }, 0, "Word.txt",
         "not create ", false},
        // Each text's single bytes fit under the limit, the two together in
        // "Byte.txt" do not: a disk that fills.
        {"a stream that cannot be written", [](const WorkingFolder&) {}, 100, "Byte.txt", "not write ", true},
    };
    for (const auto& c : cases) {
        WorkingFolder folder;
        RecordingUserInterface ui;
        AppState app{ui, folder.CorePath()};
        c.spoil(folder);
        WriteFile(folder.AllFile("ZhuKu1.txt"), std::string(60, 'z') + NI "\n\r\n");
        WriteFile(folder.AllFile("Ti1.txt"), std::string(60, 'x') + "\n\r\n");
        WriteBatchFile(folder);

        {
            std::optional<testing::FileSizeLimit> fullDisk;
            if (c.fileSizeLimit != 0) fullDisk.emplace(c.fileSizeLimit);
            EXPECT_EQ(OnSplitByteStreams(app), StepOutcome::kEndedEarly) << c.what;
        }

        EXPECT_FALSE(fs::exists(folder.path() / "ran.txt")) << c.what;
        EXPECT_EQ(fs::exists(folder.AllFile("Ti1_unzip.txt")), c.sourcesSplit) << c.what;
        EXPECT_EQ(ui.messages, std::vector<std::string>{c.message + folder.path().string() + "/all/" + c.file})
            << c.what;
        EXPECT_EQ(ui.Failures(), 1) << c.what;
        EXPECT_EQ(ui.waitDepth, 0) << c.what;
    }
}

TEST_F(SplitStep, BatchFileThatFailsEndsTheStepOnTheCommandLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"exit 3\n", " ended with exit status 3"},
        {"kill -9 $$\n", " was ended by signal 9"},
    };
    for (const auto& [script, ending] : cases) {
        WriteBatchFile(script);
        ui.messages.clear();
        EXPECT_EQ(OnSplitByteStreams(app), StepOutcome::kEndedEarly) << script;
        EXPECT_EQ(ui.messages.back(), "\"" + folder.path().string() + "/hfm.bat\"" + ending);
    }
}

TEST_F(SplitStep, MissingBatchFileIsReported) {
    EXPECT_EQ(OnSplitByteStreams(app), StepOutcome::kEndedEarly);

    EXPECT_EQ(ui.messages.size(), 3u);  // the two sources, then the batch file
    EXPECT_EQ(ui.messages.back(), "not open " + folder.path().string() + "/hfm.bat");
    EXPECT_EQ(ui.Failures(), 3);
}

// Stands in for the dialog's windows: notes the commands it is given.
class StandInWindows final : public BatchFileWindows {
public:
    bool Start(const ChildCommand& command) override {
        started.push_back(command);
        return canStart;
    }
    bool Running() const override { return running; }

    std::vector<ChildCommand> started;
    bool canStart = true;
    bool running = false;
};

TEST_F(SplitStep, TheDialogStartsTheBatchFileInItsWindowAndGoesOn) {
    StandInWindows windows;
    app.batchFileWindows = &windows;
    WriteFile(folder.AllFile("ZhuKu1.txt"), "");
    WriteFile(folder.AllFile("Ti1.txt"), "x\n\r\n");
    WriteBatchFile();

    EXPECT_EQ(OnSplitByteStreams(app), StepOutcome::kCompleted);

    ASSERT_EQ(windows.started.size(), 1u);
    const ChildCommand& command = windows.started[0];
    EXPECT_EQ(command.program, "/bin/sh");
    EXPECT_EQ(command.args, std::vector<std::string>{"hfm.bat"});
    EXPECT_EQ(command.workingFolder, folder.path().string());
    ASSERT_EQ(command.environment.size(), 1u);
    EXPECT_TRUE(fs::equivalent(command.environment[0].substr(command.environment[0].find('=') + 1), PEMBRA_PATH));
    EXPECT_FALSE(fs::exists(folder.path() / "ran.txt")) << "the window runs it, not the step";
    EXPECT_EQ(All("Byte.txt"), "x\n");
    EXPECT_TRUE(ui.messages.empty());

    windows.canStart = false;
    EXPECT_EQ(OnSplitByteStreams(app), StepOutcome::kEndedEarly);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"\"" + folder.path().string() + "/hfm.bat\" could not be run"});
    EXPECT_EQ(windows.started.size(), 2u);
}

// A second press, or the next step, must neither start a second batch file
// on the same tables nor read a table that is still being written.
TEST_F(SplitStep, WhileTheDialogsBatchFileRunsSplitAndTableStepsRefuse) {
    StandInWindows windows;
    windows.running = true;
    app.batchFileWindows = &windows;
    WriteFile(folder.AllFile("ZhuKu1.txt"), "");
    WriteFile(folder.AllFile("Ti1.txt"), "x\n\r\n");
    WriteBatchFile();
    for (const char* file : {"Byte.txt", "byte.cod", "word.cod"}) WriteFile(folder.AllFile(file), "being written");
    const std::string refusal = "the code tables are still being made by \"" + folder.path().string() +
                                "/hfm.bat\"; wait until its window says that it has ended";

    for (StepOutcome (*step)(AppState&) : {OnSplitByteStreams, OnBuildEncoderTables}) {
        ui.messages.clear();
        EXPECT_EQ(step(app), StepOutcome::kEndedEarly);
        EXPECT_EQ(ui.messages, std::vector<std::string>{refusal});
    }
    EXPECT_TRUE(windows.started.empty());
    EXPECT_EQ(All("Byte.txt"), "being written");
    EXPECT_EQ(All("byte.cod"), "being written");
    EXPECT_FALSE(fs::exists(folder.AllFile("hfmbyte.txt")));
    EXPECT_EQ(ui.Failures(), 0) << "nothing of the book is lost by waiting";
    EXPECT_EQ(ui.waitCursorsBegun, 0);

    windows.running = false;
    ui.messages.clear();
    EXPECT_EQ(OnSplitByteStreams(app), StepOutcome::kCompleted);
    EXPECT_EQ(windows.started.size(), 1u);
    EXPECT_TRUE(ui.messages.empty());
}

TEST(TableBatchFile, FindsTheTableToolBesideTheProgramOrInTheBuildTree) {
    TempFolder temp;
    auto makeProgram = [](const fs::path& path, fs::perms perms = fs::perms::owner_all) {
        fs::create_directories(path.parent_path());
        WriteFile(path, "");
        fs::permissions(path, perms);
    };
    makeProgram(temp.path() / "bin" / "pembra");
    makeProgram(temp.path() / "build" / "hufftable" / "pembra");
    makeProgram(temp.path() / "build" / "builder" / "app" / "quendra");
    makeProgram(temp.path() / "plain" / "pembra", fs::perms::owner_read);

    EXPECT_EQ(PembraBeside((temp.path() / "bin" / "quendra").string()), (temp.path() / "bin" / "pembra").string());
    EXPECT_EQ(PembraBeside((temp.path() / "build" / "builder" / "app" / "quendra").string()),
              (temp.path() / "build" / "hufftable" / "pembra").string());
    EXPECT_EQ(PembraBeside((temp.path() / "plain" / "quendra").string()), "");
    EXPECT_EQ(PembraBeside((temp.path() / "elsewhere" / "quendra").string()), "");
    EXPECT_TRUE(fs::equivalent(PembraBeside(RunningProgramPath()), PEMBRA_PATH));
}

}  // namespace
}  // namespace quendra
