/*
 * Checks RunCommandLine, UsageText and the step table by calling RunCommandLine with argument
 * lists and comparing its exit status, the text it prints to standard output and error, and the
 * messages a RecordingUserInterface collected. The CommandLineRun fixture makes a WorkingFolder
 * the current folder, so the steps read and write its "all" folder. CommandLineWholeBook also
 * builds a book folder and the catalogue text before each run. Several tests copy committed
 * workbooks from the folder named by QUENDRA_SOURCE_DIR and the batch file from HFM_BAT_PATH, so
 * both must be available when the tests run.
 */
#include "command_line.h"

#include "app_state.h"
#include "compress_test_support.h"
#include "encoder_table.h"
#include "file_routines.h"
#include "flock_stand_in.h"
#include "host_path.h"
#include "step_names.h"
#include "steps.h"
#include "test_support.h"
#include "text_encoding.h"
#include "working_folder_lock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace quendra {
namespace {

using testing::CurrentFolder;
using testing::HostName;
using testing::ReadFile;
using testing::RecordingUserInterface;
using testing::TempFolder;
using testing::WorkingFolder;
using testing::WriteFile;

using Messages = std::vector<std::string>;

// u8 literals are char8_t arrays in C++20 and do not convert to std::string; the cast reads the
// same UTF-8 bytes as char so they compare with what the command line prints.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Copies the committed catalogue workbook to `target`, making its folders.
void CopyCatalogueWorkbook(const std::filesystem::path& target) {
    // ASSERT_NE in a void helper returns only from the helper, so without QUENDRA_SOURCE_DIR the
    // caller goes on and its own later checks fail as well.
    const char* source = std::getenv("QUENDRA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    // copy_file with default options throws when the target already exists, so each target is
    // copied once into a fresh folder.
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(std::filesystem::path(source) / "builder/catalogue/testdata/catalogue.xls", target);
}

// One argument list and the exit status RunCommandLine must return for it.
struct Case {
    std::vector<std::string> args;
    int status;
};

// Any usage error gives 2 and the hint; --help or -h anywhere before "--" gives 0 and the usage,
// even with steps before it or an unknown option after it. After "--" the word "--help" is read as
// a step name, so it becomes a usage error.
TEST(CommandLine, UsageErrorsExitWithTwo) {
    const Case cases[] = {
        {{"--bogus", "docs"}, kExitUsage},
        {{"no-such-step"}, kExitUsage},
        {{"--aid"}, kExitUsage},
        {{"--aid", "nonsense", "docs"}, kExitUsage},
        {{"--stage", "大学", "docs"}, kExitUsage},
        {{"--sheet", "x.xls"}, kExitUsage},  // options but no step
        {{}, kExitUsage},
        // A step that needs a path that its option did not give.
        {{"all"}, kExitUsage},
        {{"docs", "merge"}, kExitUsage},
        {{"--cover", "c.png", "package"}, kExitUsage},
        {{"test"}, kExitUsage},
        {{"test", "--package", ""}, kExitUsage},
        {{"test", "--package", "p.bin", "--entry-offset", "x4"}, kExitUsage},  // more in dialog_start_test
        {{"--help"}, kExitCompleted},
        {{"--help", "all"}, kExitCompleted},
        {{"docs", "-h"}, kExitCompleted},
        {{"--sheet", "x.xls", "all", "--help", "--bogus"}, kExitCompleted},
        {{"--sheet=x.xls", "--", "--help"}, kExitUsage},  // after "--" only steps
    };
    // A fresh RecordingUserInterface per case keeps messages from one case out of the next.
    for (const Case& c : cases) {
        RecordingUserInterface ui;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        int status = RunCommandLine(c.args, ui);
        // Both streams are joined so the check holds whichever stream carries the usage text or
        // the hint.
        std::string out = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << ::testing::PrintToString(c.args);
        // A usage error is recognised by the hint naming "quendra --help", a help run by the text
        // "usage: quendra".
        EXPECT_NE(out.find(c.status == kExitUsage ? "quendra --help" : "usage: quendra"), std::string::npos);
    }
}

// Each usage error says what was wrong, in one line before the hint.
TEST(CommandLine, UsageErrorsSayWhatWasWrong) {
    struct Said {
        std::vector<std::string> args;
        std::string error;
    };
    // Unknown options are echoed as given, "=1" included, while a known option with a bad value
    // names only the value. After "--", "-x" is taken as a step name, so it is reported as an
    // unknown step.
    const Said cases[] = {
        {{"docs", "--sheet"}, "option --sheet needs a value"},
        {{"--help=all"}, "option --help takes no value"},
        {{"--bogus", "docs"}, "unknown option: --bogus"},
        {{"--bogus=1", "docs"}, "unknown option: --bogus=1"},
        {{"-x", "docs"}, "unknown option: -x"},
        {{"--sheet", "x.xls", "--", "-x"}, "unknown step: -x"},
        {{"--aid=nonsense", "docs"}, "unknown value for --aid: nonsense"},
        {{"--entry-offset=-1", "test"}, "invalid value for --entry-offset: -1"},
    };
    for (const Said& c : cases) {
        RecordingUserInterface ui;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunCommandLine(c.args, ui), kExitUsage) << ::testing::PrintToString(c.args);
        // The whole of standard error must be the error line and the hint, so a usage error may
        // print nothing else there.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "quendra: " + c.error + "\nTry 'quendra --help' for the options and steps.\n");
    }
}

// "all" alone would be a usage error for lacking --sheet, yet with --version the run gives 0,
// prints only the version line and runs no step.
TEST(CommandLine, VersionIsTheProjectsAndWinsOverTheSteps) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--version"}, {"all", "--version"}}) {
        RecordingUserInterface ui;
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(RunCommandLine(args, ui), kExitCompleted);
        // QUENDRA_VERSION must be a string literal macro, joined to "quendra " at compile time.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "quendra " QUENDRA_VERSION "\n");
        EXPECT_TRUE(ui.messages.empty());
    }
}

// A step is named by its ASCII name and, where it has one, its caption in parentheses. With "menu"
// before the button caption, the error names the package step, so "menu" needs no workbook. The
// empty message list shows that every step is checked before any step runs.
TEST(CommandLine, AMissingPathIsNamedWithItsOption) {
    struct Missing {
        std::vector<std::string> args;
        std::string says;
    };
    const Missing cases[] = {
        {{"all"}, "quendra: step sheets (" + Utf8(u8"Excel转文本") + ") needs the catalogue workbook: give it with "
                  "--sheet PATH\n"},
        {{"menu", Utf8(u8"加文件头")}, "quendra: step package (" + Utf8(u8"加文件头") + ") needs the catalogue "
                                       "workbook: give it with --sheet PATH\n"},
        {{"test"}, "quendra: step test needs the package: give it with --package PATH\n"},
        // Every step that reads the workbook's folder.
        {{"vocabulary"}, "quendra: step vocabulary (" + Utf8(u8"词汇文件处理") + ") needs the catalogue workbook: "
                         "give it with --sheet PATH\n"},
        {{"format"}, "quendra: step format (" + Utf8(u8"格式化文本") + ") needs the catalogue workbook: give it with "
                     "--sheet PATH\n"},
        {{"--cover", "c.png", "docs"}, "quendra: step docs (" + Utf8(u8"Word转文本") + ") needs the catalogue "
                                       "workbook: give it with --sheet PATH\n"},
    };
    for (const Missing& c : cases) {
        RecordingUserInterface ui;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunCommandLine(c.args, ui), kExitUsage);
        // starts_with allows more lines after the one checked.
        EXPECT_TRUE(::testing::internal::GetCapturedStderr().starts_with(c.says)) << c.says;
        EXPECT_TRUE(ui.messages.empty()) << "no step runs";
    }
}

// Walks Steps() in table order. `from` moves to the end of each found line, so each step's line
// must follow the previous step's line. The captions in the table are GBK and are turned into
// UTF-8 for the search.
TEST(CommandLine, UsageListsEveryStepByCaptionAndName) {
    std::string usage = UsageText();
    EXPECT_NE(usage.find("docs"), std::string::npos);
    EXPECT_NE(usage.find(reinterpret_cast<const char*>(u8"Word转文本")), std::string::npos);
    // One line per step in the table's order, its name, then its caption.
    std::size_t from = 0;
    for (const StepInfo& step : Steps()) {
        // The leading line end, the two blanks and the trailing blank make the match a whole name
        // at the start of a line, not text inside a caption or a longer name.
        std::size_t name = usage.find("\n  " + std::string(step.asciiName) + " ", from);
        ASSERT_NE(name, std::string::npos) << step.asciiName;
        // `from` ends up at the line end after the name, so the substring checked for the caption
        // is exactly that step's line.
        from = usage.find('\n', name + 1);
        EXPECT_NE(usage.substr(name, from - name).find(GbkToUtf8(step.caption)), std::string::npos) << step.asciiName;
    }
    EXPECT_NE(usage.find("\n  all ", from), std::string::npos) << "after the steps";
    // The option lines list which steps need each path; --package serves only "test".
    EXPECT_NE(usage.find("\n  --sheet             sheets, vocabulary, format, docs, merge, package\n"
                         "  --package           test\n"),
              std::string::npos);
}

// The help names what the working folder must hold and the exit statuses.
TEST(CommandLine, HelpNamesTheWorkingFolderAndTheExitStatuses) {
    std::string usage = UsageText();
    // Each piece may stand anywhere in the usage; the file names are matched with their quotes.
    for (const std::string& said : {std::string("\"all\""), "\"" + Utf8(u8"配置.txt") + "\"", std::string("\"hfm.bat\""),
                                    std::string("Exit status: 0 when"), std::string("; 1 when"),
                                    std::string("; 2 for a usage error")}) {
        EXPECT_NE(usage.find(said), std::string::npos) << said;
    }
}

// The dialog places a button per step id: every id names one step of the
// table, by its caption and by its name.
TEST(Steps, EveryStepIdNamesItsStep) {
    // Relies on the ids running without gaps from 0 to kTest. The caption and the ASCII name of
    // each id must find the same table entry.
    for (int id = 0; id <= static_cast<int>(StepId::kTest); ++id) {
        const StepName name = NameOf(static_cast<StepId>(id));
        const StepInfo* step = FindStep(name.caption);
        ASSERT_NE(step, nullptr) << name.asciiName;
        EXPECT_EQ(FindStep(name.asciiName), step);
    }
    // The table must hold as many steps as there are ids, kTest being the last, so it has no step
    // the dialog could not place.
    EXPECT_EQ(Steps().size(), static_cast<std::size_t>(StepId::kTest) + 1);
}

// Runs the command line with a scratch folder as the current folder, the
// working folder of the steps.
class CommandLineRun : public ::testing::Test {
protected:
    // Writes the catalogue text into the working folder's "all" folder, where the sheets step
    // writes its export.
    void WriteCatalogue(std::string_view text) {
        WriteFile(folder_.AllFile("Tovin目录.txt"), text);
    }
    void WriteAll(std::string_view name, std::string_view text) { WriteFile(folder_.AllFile(name), text); }
    const std::filesystem::path& Folder() const { return folder_.path(); }
    // Standard error of each run is kept in `errors` for the test to compare; earlier runs' text
    // is replaced.
    int Run(std::vector<std::string> args) {
        ::testing::internal::CaptureStderr();
        int status = RunCommandLine(args, ui);
        errors = ::testing::internal::GetCapturedStderr();
        return status;
    }

    RecordingUserInterface ui;
    std::string errors;  // of the last run
    // folder_ must stay declared before current_: members are built in declaration order, so
    // folder_.path() exists when current_ is made, and current_ is destroyed first.
    WorkingFolder folder_;

private:
    CurrentFolder current_{folder_.path()};
};

// Each step runs by its name and by its button's caption, in the current folder.
TEST_F(CommandLineRun, StepRunsByCaptionOrNameInTheCurrentFolder) {
    struct StepCase {
        std::vector<std::string> options;
        std::string name;
        std::string caption;
        // Messages of one run; an empty list means the step shows none.
        Messages messages;  // of one run
    };
    const StepCase cases[] = {
        {{"--sheet", "book/目录.xls"}, "docs", Utf8(u8"Word转文本"), {}},
        {{"--sheet", "book/目录.xls"}, "vocabulary", Utf8(u8"词汇文件处理"), {"OK"}},
        {{"--sheet", "book/目录.xls"}, "format", Utf8(u8"格式化文本"), {"OK"}},
    };
    // A catalogue holding only a header row and a config holding a display name are enough for all
    // three steps to finish with 0.
    WriteCatalogue("header\r\n");
    WriteFile(folder_.path() / HostName("配置.txt"), "显示名称\r\n");
    for (const StepCase& c : cases) {
        // Every case runs twice, once by ASCII name and once by the UTF-8 caption, and both must
        // give the same status and messages.
        for (const std::string& step : {c.name, c.caption}) {
            // Cleared before each run because the fixture's ui collects across runs.
            ui.messages.clear();
            std::vector<std::string> args = c.options;
            args.push_back(step);
            EXPECT_EQ(Run(args), kExitCompleted) << step;
            EXPECT_EQ(ui.messages, c.messages) << step;
        }
    }
    EXPECT_EQ(ReadFile(folder_.AllFile("Menu.txt")), "");
}

// A working folder that cannot be locked stops no build: on NFS the lock
// file keeps a second run out; where nothing can be locked, the run says so
// and goes on.
TEST_F(CommandLineRun, AFolderThatCannotBeLockedStopsNoBuild) {
    WriteCatalogue("header\r\n");
    // Each call captures standard error itself, so the lambda returns only that run's text.
    auto runDocs = [this](int status) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunCommandLine({"--sheet", "book/目录.xls", "docs"}, ui), status);
        return ::testing::internal::GetCapturedStderr();
    };
    {
        // With flock failing as kAsOnNfs the run still completes silently and leaves quendra.lock
        // behind. A lock the test then holds on the same folder, named in the core's form, makes
        // the next run end early with 1.
        testing::StandInFlock nfs(testing::FlockFailure::kAsOnNfs);
        EXPECT_EQ(runDocs(kExitCompleted), "");
        EXPECT_TRUE(std::filesystem::is_regular_file(Folder() / "quendra.lock"));
        // held and nfs live only to the end of this block, so the second failure mode starts
        // without them.
        WorkingFolderLock held(folder_.CorePath());
        ASSERT_EQ(held.Take(), FileLock::Outcome::kTaken);
        EXPECT_NE(runDocs(kExitEndedEarly).find("another run of quendra is using the working folder"),
                  std::string::npos);
    }
    testing::StandInFlock noLocks(testing::FlockFailure::kNoLocks);
    // Where no lock can be taken, both the flock error and the lock file's error appear in
    // parentheses, the run warns in one line and still gives 0.
    EXPECT_EQ(runDocs(kExitCompleted), "quendra: warning: the working folder " + Folder().string() +
                                           " is not locked (No locks available; quendra.lock: No locks available): "
                                           "a second run in it meanwhile would not be kept out\n");
}

// The run's last line names the step that ended it, also where standard
// error is no terminal.
TEST_F(CommandLineRun, StepThatEndsEarlyGivesOneAndIsNamedLast) {
    // No catalogue text was written, so the first docs ends early after its two messages and the
    // second docs never runs. Standard error is captured here, not a terminal, and still receives
    // the closing line naming the step.
    EXPECT_EQ(Run({"--sheet", "book/目录.xls", "docs", "docs"}), kExitEndedEarly);
    EXPECT_EQ(ui.messages.size(), 2u) << "the second step does not run";
    EXPECT_EQ(errors, "quendra: the run ended early, in step docs (" + Utf8(u8"Word转文本") + ")\n");
}

// "--sheet=PATH" is "--sheet PATH", and "--" ends the options.
TEST_F(CommandLineRun, OptionsTakeTheirValueEitherWay) {
    // Covers the separate value, the "=" form, the option after its step, and "--" before the
    // step.
    CopyCatalogueWorkbook(folder_.path() / "book" / "catalogue.xls");
    const std::vector<std::string> forms[] = {
        {"--sheet", "book/catalogue.xls", "sheets"},
        {"--sheet=book/catalogue.xls", "sheets"},
        {"sheets", "--sheet=book/catalogue.xls"},
        {"--sheet=book/catalogue.xls", "--", "sheets"},
    };
    for (const std::vector<std::string>& args : forms) {
        ui.messages.clear();
        // The export is removed before each form so the check below sees only that run's output.
        std::filesystem::remove(folder_.AllFile("Tovin目录.txt"));
        EXPECT_EQ(Run(args), kExitCompleted) << ::testing::PrintToString(args);
        EXPECT_EQ(ui.messages, Messages{"OK"});
        EXPECT_FALSE(ReadFile(folder_.AllFile("Tovin目录.txt")).empty());
    }
}

TEST_F(CommandLineRun, AllRunsTheEditorsStepsInOrderAndStopsAtTheFirstThatEndsEarly) {
    WriteCatalogue("header\r\n");
    // An empty --sheet passes the usage check that "all" alone fails. The first step of "all" then
    // ends early with the dialog's message for an empty field, and its one message shows that no
    // later step ran.
    EXPECT_EQ(Run({"--sheet", "", "all"}), kExitEndedEarly);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"请选择需要处理的文件！"});
}

// A text on a full disk: the failed write is reported with the file's path
// before the step's end message, and the step counts as ended early.
TEST_F(CommandLineRun, AFailedWriteIsReportedBeforeOKAndGivesOne) {
    const char* source = std::getenv("QUENDRA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::filesystem::copy_file(std::filesystem::path(source) / "builder/catalogue/testdata/catalogue.xls",
                               folder_.path() / "catalogue.xls");
    {
        // While fullDisk lives, the export's write fails as on a full disk; the scope ends it
        // before the checks read files.
        testing::FileSizeLimit fullDisk(100);
        EXPECT_EQ(Run({"--sheet", "catalogue.xls", "sheets"}), kExitEndedEarly);
    }
    // The message names the catalogue text by the core's form of the path, a backslash before
    // "all", converted by DisplayPath.
    std::string catalogueText = DisplayPath(folder_.CorePath() + "\\all\\Tovin目录.txt");
    // The write failure comes first and the step's OK still follows; Failures() counts that one
    // failure, which makes the status 1.
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"not write " + catalogueText, "OK"}));
    EXPECT_EQ(ui.Failures(), 1);
}

// The table tool beside the program (in the build tree) through the
// shipped "hfm.bat", which the command line waits for.
TEST_F(CommandLineRun, CompressionStepsRunByNameAndWaitForTheBatchFile) {
    WriteAll("ZhuKu.txt", "1\t你好 abc\r\n3\t1\t0\r\n");
    WriteAll("Ti.txt", "6\t\t5\t题\t答\t\t\r\n45\t\t\t\t\t\t\r\n");
    // The steps run the batch file from the working folder, so the shipped copy is placed there.
    std::filesystem::copy_file(HFM_BAT_PATH, Folder() / "hfm.bat");

    // Steps run in the order given. Six steps give five messages, so one of them shows none.
    EXPECT_EQ(Run({"libraries", "split", "tables", "restore", "compress-questions", "compress-main"}), kExitCompleted);

    EXPECT_EQ(ui.messages, (std::vector<std::string>{"OK", "Get Hfm Code Tab OK", "OK", "OK", "OK"}));
    // The question list, last in "main.zip": questions 1 and 0 at their offsets in "Ti.zip".
    std::string questionIndex = ReadFile(Folder() / "all" / "Ti.ind");
    std::string main = ReadFile(Folder() / "all" / "main.zip");
    ASSERT_EQ(questionIndex.size(), 6u);
    EXPECT_EQ(ReadFile(Folder() / "all" / "main.ind").size(), 6u);
    // Compares the last ten bytes of main.zip with two bytes, bytes 3 to 5 of the six-byte Ti.ind,
    // and five zero bytes.
    EXPECT_EQ(main.substr(main.size() - 10), std::string("\x02\x00", 2) + questionIndex.substr(3, 3) + std::string(5, '\0'));
}

// Texts that the compression steps must pass on whole, or stop the road
// with exit status 1 where they cannot.
TEST_F(CommandLineRun, CompressionStepsStopWhereATextCannotReachThePackage) {
    const std::vector<std::string> road = {"libraries", "split", "tables", "restore", "compress-questions",
                                           "compress-main"};
    // 'a' has a code of 24 bits: a line of 3000 gives a record of 9003 bytes,
    // and 1865 of them end beyond 16 MiB.
    const std::string wideCode = FormatEncoderTable("97\t1\t" + std::string(24, '1') + "\r\n10\t1\t01\r\n").bytes;
    std::string questionsBeyond16MiB;
    std::string mainBeyond16MiB;
    // Each main line carries "1\t" before the 3000 letters, so its records are longer than the
    // question records.
    for (int k = 0; k < 1865; ++k) {
        questionsBeyond16MiB += std::string(3000, 'a') + "\n\r\n";
        mainBeyond16MiB += "1\t" + std::string(3000, 'a') + "\n\r\n";
    }
    using Files = std::vector<std::pair<std::string, std::string>>;
    const struct {
        const char* what;
        Files files;
        std::vector<std::string> args;
        int status;
        Files expected;  // an empty text: the file is not there
    } cases[] = {
        {"text line ending in a lone CR", {{"ZhuKu.txt", "1\tA\r\r\n1\tB\r\n1\tC\r\n"}, {"Ti.txt", ""}},
         {"libraries", "split", "restore"}, kExitCompleted, {{"main.txt", "1\tA\n\r\n1\tB\n\r\n1\tC\n\r\n"}}},
        {"marked lines without their text lines", {{"ZhuKu.txt", "1\tA\r\n"}, {"ZhuKu1_unzip.txt", "A\n\r\nB\n\r\n"}},
         {"restore"}, kExitEndedEarly, {}},
        {"0x01 inside a text line", {{"ZhuKu.txt", "1\tab\x01" "cd你\r\n"}, {"Ti.txt", ""}}, road, kExitCompleted,
         {{"main.txt", "1\tabcd\x02你\x02\n\r\n"}}},
        {"book without double-byte text after another book",
         {{"ZhuKu.txt", "1\tabc\r\n"}, {"Ti.txt", "q\r\n"}, {"word.cod", "176\t1\t1\r\n"}, {"hfmword.bin", "other"}},
         road, kExitCompleted, {{"hfmword.bin", ""}}},
        {"byte with a code longer than 24 bits", {{"ZhuKu.txt", testing::SkewedLibrary()}, {"Ti.txt", ""}}, road,
         kExitEndedEarly, {{"main.txt", ""}}},
        {"main library beyond 16 MiB",
         {{"hfmbyte.txt", wideCode}, {"hfmword.txt", ""}, {"Ti.addr", ""}, {"main.txt", mainBeyond16MiB}},
         {"compress-main"}, kExitEndedEarly, {{"main.ind", ""}}},
        {"questions beyond 16 MiB", {{"hfmbyte.txt", wideCode}, {"hfmword.txt", ""}, {"Ti1_unzip.txt", questionsBeyond16MiB}},
         {"compress-questions"}, kExitCompleted, {}},
        {"question number that Ti.addr lacks",
         {{"hfmbyte.txt", wideCode}, {"hfmword.txt", ""}, {"Ti.addr", "0\r\n"}, {"main.txt", "3\t5\r\n"}},
         {"compress-main"}, kExitEndedEarly, {{"main.zip", std::string(2, '\0')}}},
    };
    std::filesystem::copy_file(HFM_BAT_PATH, Folder() / "hfm.bat");
    for (const auto& c : cases) {
        // Emptying "all" before each case keeps one case's outputs from satisfying the next.
        for (const auto& entry : std::filesystem::directory_iterator(Folder() / "all")) std::filesystem::remove(entry);
        for (const auto& [name, bytes] : c.files) WriteAll(name, bytes);

        EXPECT_EQ(Run(c.args), c.status) << c.what;

        for (const auto& [name, bytes] : c.expected) {
            if (bytes.empty()) {
                // An expected empty text passes when the file is absent or present but empty.
                EXPECT_FALSE(std::filesystem::exists(folder_.AllFile(name)) && !ReadFile(folder_.AllFile(name)).empty())
                    << c.what << ": " << name;
            } else {
                EXPECT_EQ(ReadFile(folder_.AllFile(name)), bytes) << c.what << ": " << name;
            }
        }
    }
}

TEST_F(CommandLineRun, EmptyPathIsAnEmptyField) {
    // Both empty paths are taken as empty fields, not as missing options, so the usage check
    // passes and the step itself ends early.
    EXPECT_EQ(Run({"--sheet", "", "--cover", "", "sheets"}), kExitEndedEarly);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"请选择需要处理的文件！"});
}

TEST_F(CommandLineRun, ExportOfTheCatalogueWorkbookGivesZero) {
    CopyCatalogueWorkbook(folder_.path() / "book" / "catalogue.xls");
    EXPECT_EQ(Run({"--sheet", "book/catalogue.xls", "sheets"}), kExitCompleted);
    EXPECT_EQ(ui.messages, Messages{"OK"});
    EXPECT_FALSE(ReadFile(folder_.AllFile("Tovin目录.txt")).empty());
}

TEST_F(CommandLineRun, RefusedWorkbookEndsTheStepWithoutOK) {
    // A missing file and a file of arbitrary bytes both refuse the workbook, and unlike a failed
    // write no OK follows the one message.
    WriteFile(folder_.path() / "damaged.xls", "not a workbook");
    for (const char* workbook : {"missing.xls", "damaged.xls"}) {
        ui.messages.clear();
        EXPECT_EQ(Run({"--sheet", workbook, "sheets"}), kExitEndedEarly) << workbook;
        ASSERT_EQ(ui.messages.size(), 1u) << workbook;
        EXPECT_TRUE(ui.messages[0].starts_with("cannot open workbook ")) << ui.messages[0];
    }
}

// The step shows all its messages, as in the dialog, and then counts as
// ended early; no later step runs.
TEST_F(CommandLineRun, OutputThatCannotBeCreatedGivesOneAfterTheStepsMessagesAndStopsThere) {
    CopyCatalogueWorkbook(folder_.path() / "catalogue.xls");
    // A folder standing where the export must create its text makes creation fail.
    std::filesystem::create_directory(folder_.AllFile("Tovin目录.txt"));
    const Messages expected{"not create " + DisplayPath(AllFilePath(CurrentWorkingFolder(), "Tovin目录.txt")), "OK"};
    // Whatever the second step is, the messages equal exactly one sheets run, so the step after
    // the failing one never runs; "all" below stops the same way.
    for (const char* last : {"sheets", "docs"}) {
        ui.messages.clear();
        EXPECT_EQ(Run({"--sheet", "catalogue.xls", "sheets", last}), kExitEndedEarly);
        EXPECT_EQ(ui.messages, expected);
    }
    ui.messages.clear();
    EXPECT_EQ(Run({"--sheet", "catalogue.xls", "all"}), kExitEndedEarly);
    EXPECT_EQ(ui.messages, expected);
}

// A working folder and a workbook with characters that GBK lacks: the texts
// come out as from plain names.
TEST(CommandLineHostPaths, KoreanAndEmojiNamesReachTheTexts) {
    // Builds a fresh folder tree per call, runs sheets with an absolute workbook path and returns
    // both exported texts for comparison.
    auto exportTexts = [](const std::string& workingFolder, const std::string& workbook) {
        TempFolder temp;
        std::filesystem::path work = temp.path() / workingFolder;
        std::filesystem::create_directories(work / "all");
        CopyCatalogueWorkbook(temp.path() / workbook);
        CurrentFolder current(work);
        RecordingUserInterface ui;
        ::testing::internal::CaptureStderr();
        int status = RunCommandLine({"--sheet", (temp.path() / workbook).string(), "sheets"}, ui);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, kExitCompleted) << workbook;
        EXPECT_EQ(ui.messages, Messages{"OK"}) << (ui.messages.empty() ? "" : ui.messages[0]);
        return std::pair{ReadFile(work / "all" / HostName("Tovin目录.txt")),
                         ReadFile(work / "all" / HostName("目录内容.txt"))};
    };
    auto plain = exportTexts("work", "book/catalogue.xls");
    EXPECT_FALSE(plain.first.empty());
    // Korean, a blank and emoji, none of which GBK holds (kept out of the
    // assertion, whose text the compiler would have to put into GBK).
    const std::string workingFolder = Utf8(u8"작업 폴더😀");
    const std::string workbook = Utf8(u8"책🙂/목록😀.xls");
    // Names GBK cannot hold, for both the folder and the workbook, must give byte for byte the
    // texts of plain names.
    EXPECT_EQ(exportTexts(workingFolder, workbook), plain);
}

TEST_F(CommandLineRun, MessageNamesAPathGbkCannotHoldWhole) {
    const std::string missing = (std::filesystem::current_path() / Utf8(u8"책🙂.xls")).string();
    EXPECT_EQ(Run({"--sheet", missing, "sheets"}), kExitEndedEarly);
    ASSERT_EQ(ui.messages.size(), 1u);
    // Messages are GBK; after GbkToUtf8 the full UTF-8 path must still appear, followed by a
    // colon.
    EXPECT_NE(GbkToUtf8(ui.messages[0]).find(missing + ":"), std::string::npos) << GbkToUtf8(ui.messages[0]);
}

// "all" is looked for before any step runs.
TEST(CommandLineWithoutAll, SaysSoInOneLineNamingTheFolder) {
    struct AllCase {
        const char* prepare;  // what stands in the working folder
        const char* says;
    };
    // The first two reasons follow the folder path and "/all"; the third follows the folder path
    // itself.
    const AllCase cases[] = {{"nothing", "/all does not exist"},
                             {"file", "/all is not a folder"},
                             {"backslash", " holds a backslash, which the steps read as a folder separator"}};
    for (const AllCase& c : cases) {
        TempFolder top;
        bool backslash = std::string_view(c.prepare) == "backslash";
        // On the host, "a\\b" is one folder name holding a backslash.
        std::filesystem::path folder = backslash ? top.path() / "a\\b" : top.path();
        // For the backslash case "all" is made, so only the backslash can stop the run; the others
        // make the top folder alone.
        std::filesystem::create_directories(folder / (backslash ? "all" : "."));
        if (std::string_view(c.prepare) == "file") WriteFile(folder / "all", "");
        CurrentFolder current(folder);
        RecordingUserInterface ui;
        ::testing::internal::CaptureStderr();
        int status = RunCommandLine({"--sheet", "book.xls", "docs"}, ui);
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, kExitEndedEarly) << c.prepare;
        EXPECT_TRUE(ui.messages.empty()) << "no step runs";
        // Exactly one line, and the empty message list shows no step began.
        EXPECT_EQ(std::ranges::count(said, '\n'), 1) << said;
        EXPECT_NE(said.find(std::filesystem::current_path().string() + c.says), std::string::npos) << said;
    }
}

TEST(CommandLineWithoutAll, AllInOtherCaseIsTheFolder) {
    TempFolder folder;
    // Here "all" exists only as "All", and docs still finds the catalogue text inside it and gives
    // 0.
    std::filesystem::create_directory(folder.path() / "All");
    WriteFile(folder.path() / "All" / HostName("Tovin目录.txt"), "header\r\n");
    CurrentFolder current(folder.path());
    RecordingUserInterface ui;
    EXPECT_EQ(RunCommandLine({"--sheet", "book.xls", "docs"}, ui), kExitCompleted);
}

// Exit status 0 only for a whole book: a step whose messages say that
// something the book names was left out, or that a folder could not be
// listed, ends early, and no step after it runs.
class CommandLineWholeBook : public CommandLineRun {
protected:
    // Each test of this fixture starts with a config holding a display name.
    CommandLineWholeBook() { WriteFile(Folder() / HostName("配置.txt"), "显示名称\r\n"); }

    std::filesystem::path Book() const { return Folder() / "book"; }
    // A file below the book's folder, its path GBK with '/'; the host holds
    // its names in UTF-8, or in GBK bytes as an unconverted unzip leaves them.
    void Add(std::string_view path, std::string_view bytes, bool gbkNames = false) {
        // Paths in this file are GBK; HostName gives the host's name for them, while gbkNames
        // keeps the raw GBK bytes as the name.
        std::filesystem::path file = Book() / (gbkNames ? std::filesystem::path(path) : HostName(path));
        std::filesystem::create_directories(file.parent_path());
        WriteFile(file, bytes);
    }
    // Runs the steps on a fresh book made by `prepare`, with these catalogue rows.
    int RunOnBook(const std::function<void()>& prepare, const std::vector<std::string>& rows,
                  std::vector<std::string> args) {
        // Each run starts from an empty book and without ZhuKu1.txt and mp3.dat, so any of them
        // found afterwards was made by this run.
        std::filesystem::remove_all(Book());
        std::filesystem::create_directories(Book());
        for (std::string_view name : {"ZhuKu1.txt", "mp3.dat"}) std::filesystem::remove(folder_.AllFile(name));
        prepare();
        // The first catalogue row holds only column A and serves as the header row.
        std::string catalogue = CatalogueRow({{'A', "序号"}});
        for (const std::string& row : rows) catalogue += row;
        WriteCatalogue(catalogue);
        return Run(std::move(args));
    }

    // A catalogue line of the sixteen columns, the given ones filled.
    static std::string CatalogueRow(std::initializer_list<std::pair<char, std::string_view>> cells) {
        std::array<std::string_view, 16> fields{};
        // The column letter gives the index: 'A' is 0 and 'P' is 15, the last of the sixteen
        // fields.
        for (const auto& [column, text] : cells) fields[static_cast<std::size_t>(column - 'A')] = text;
        std::string line;
        // Fields are joined by tabs, 15 in all. For example {'E', "第一章"} gives four tabs, the
        // text, then eleven tabs.
        for (std::size_t k = 0; k < fields.size(); ++k) line += (k == 0 ? "" : "\t") + std::string(fields[k]);
        return line + "\r\n";
    }
};

TEST_F(CommandLineWholeBook, FormatGivesZeroOnlyWhenNothingIsLeftOut) {
    struct BookCase {
        const char* name;
        std::function<void()> prepare;
        std::vector<std::string> rows;
        int status;
    };
    const std::string heading = CatalogueRow({{'E', "第一章"}});
    const std::string version = CatalogueRow({{'B', "人教版"}, {'C', "数学"}, {'D', "七年级"}});
    auto nothing = [] {};
    // Returns a preparer, so the same knowledge folder can be built with names held either way.
    auto knowledge = [this](bool gbkNames) {
        return [this, gbkNames] {
            // The knowledge text refers to a.dms, which is written beside it in the folder named
            // by column M.
            Add("数学同步/函数/知识理解1.txt", "##a.dms##@$函数", gbkNames);
            Add("数学同步/函数/a.dms", "DMS", gbkNames);
        };
    };
    const BookCase cases[] = {
        {"a whole book", knowledge(false), {version, CatalogueRow({{'E', "第一章"}, {'M', "函数"}})}, kExitCompleted},
        {"a whole book, its names held in GBK", knowledge(true), {CatalogueRow({{'E', "第一章"}, {'M', "函数"}})},
         kExitCompleted},
        {"a second version row", nothing, {version, heading, version, heading}, kExitEndedEarly},
        {"a version row without its subject", nothing, {CatalogueRow({{'B', "人教版"}}), heading}, kExitEndedEarly},
        {"a document whose topic is outside the table", nothing,
         {CatalogueRow({{'E', "第一章"}, {'H', "文"}, {'O', "其它"}})}, kExitEndedEarly},
        {"a lab cell without its closing quote", nothing, {heading, CatalogueRow({{'L', "“实验一.wtb"}})},
         kExitEndedEarly},
        {"courseware without a heading", [this] { Add("VX/课件.pho", "PHO"); },
         {CatalogueRow({{'N', "课件.pho"}})}, kExitEndedEarly},
        {"a knowledge folder that does not exist", nothing, {CatalogueRow({{'E', "第一章"}, {'M', "没有"}})},
         kExitEndedEarly},
        {"a knowledge folder that no one can list",
         [this] {
             std::filesystem::create_directories(Book() / HostName("数学同步"));
             // The link's relative target is its own name in the same folder, so it points at
             // itself and cannot be listed.
             std::filesystem::create_symlink(HostName("函数"), Book() / HostName("数学同步") / HostName("函数"));
         },
         {CatalogueRow({{'E', "第一章"}, {'M', "函数"}})}, kExitEndedEarly},
        {"lesson audio before the first heading",
         [this] {
             Add("课文/一.mp3", "M");
             Add("课文/一.lrc", "L");
         },
         {CatalogueRow({{'K', "一"}}), heading}, kExitEndedEarly},
    };
    for (const BookCase& c : cases) {
        ui.messages.clear();
        // format runs first and libraries after it; libraries writes ZhuKu1.txt only when it gets
        // to run.
        int status = RunOnBook(c.prepare, c.rows, {"--sheet", "book/目录.xls", "format", "libraries"});
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(std::filesystem::exists(folder_.AllFile("ZhuKu1.txt")), c.status == kExitCompleted)
            << c.name << ": the next step runs only after a whole one";
        ASSERT_FALSE(ui.messages.empty()) << c.name;
        // Even when format ends early, its last message is OK, as the dialog shows it.
        EXPECT_EQ(ui.messages.back(), "OK") << c.name << ": the step shows what the dialog shows";
    }
}

TEST_F(CommandLineWholeBook, CoverThatIsNotPngGivesOne) {
    const std::vector<std::string> rows{CatalogueRow({{'E', "第一章"}})};
    auto cover = [this] {
        Add("封面.png", "PNG");
        Add("封面.jpg", "JPG");
    };
    // Both covers exist in the book; only the PNG one lets format finish with 0.
    EXPECT_EQ(RunOnBook(cover, rows, {"--sheet", "book/目录.xls", "--cover", "book/封面.png", "format"}),
              kExitCompleted);
    EXPECT_EQ(RunOnBook(cover, rows, {"--sheet", "book/目录.xls", "--cover", "book/封面.jpg", "format"}),
              kExitEndedEarly);
}

// The vocabulary of the committed workbook, whose words name the sounds
// apple and apple2 and the picture apple.
TEST_F(CommandLineWholeBook, VocabularyGivesOneWhenASoundCannotBeListed) {
    struct VocabularyCase {
        const char* name;
        std::function<void()> prepare;
        int status;
    };
    const char* source = std::getenv("QUENDRA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    // The folder "词汇" named in UTF-8, or in GBK as the media below it.
    auto workbook = [this, source](bool gbkNames = false) {
        std::filesystem::path folder = Book() / (gbkNames ? std::filesystem::path("词汇") : HostName("词汇"));
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(std::filesystem::path(source) / "builder/catalogue/testdata/vocabulary.xls",
                                   folder / HostName("词汇.xls"));
    };
    const VocabularyCase cases[] = {
        {"sounds in a folder held in GBK",
         [&] {
             workbook(true);
             Add("词汇/mp3/apple.mp3", "A", true);
             Add("词汇/mp3/apple2.mp3", "B", true);
             Add("词汇/png/apple.gif", "C", true);
         },
         kExitCompleted},
        {"a sound the word bank cannot find",
         [&] {
             workbook();
             Add("词汇/mp3/apple.mp3", "A");
             Add("词汇/png/apple.gif", "C");
         },
         kExitEndedEarly},
        {"a sound named neither in UTF-8 nor in GBK",
         [&] {
             workbook();
             Add("词汇/mp3/apple.mp3", "A");
             // The name is a raw byte written without HostName, so it is neither valid UTF-8 nor
             // valid GBK.
             WriteFile(Book() / HostName("词汇/mp3") / "\xFF.mp3", "?");
         },
         kExitEndedEarly},
        {"a sound folder that no one can list",
         [&] {
             workbook();
             // As above, the link named mp3 points at itself, so the sound folder cannot be
             // listed.
             std::filesystem::create_symlink("mp3", Book() / HostName("词汇/mp3"));
         },
         kExitEndedEarly},
    };
    for (const VocabularyCase& c : cases) {
        int status = RunOnBook(c.prepare, {CatalogueRow({{'J', "词汇"}})}, {"--sheet", "book/目录.xls", "vocabulary"});
        EXPECT_EQ(status, c.status) << c.name;
        // ui is not cleared between cases; back() is still the last message of this run, which
        // shows at least OK.
        EXPECT_EQ(ui.messages.back(), "OK") << c.name;
    }
}

}  // namespace
}  // namespace quendra
