// Runs the built pembra (and the shipped hfm.bat) as processes and checks
// standard output, exit status and the table files byte for byte.
#include "huffman_test_support.h"
#include "scratch_files.h"
#include "unprivileged_run.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

// The parent's environment, copied into each child's with the requested changes.
extern char** environ;

namespace quendra::pembra {
namespace {

namespace fs = std::filesystem;
using quendra::testing::HandToUnprivilegedUser;
using quendra::testing::ReadFile;
using quendra::testing::RunUnprivileged;
using quendra::testing::ScratchFolder;
using quendra::testing::WriteFile;

// Wrong arguments print the working line first, then the two usage lines.
constexpr const char* kUsage = "working...\nparamer error !!\nUSAGE inputfile hfmtextfile hfmbinfile\n";

struct RunResult {
    // Stays -1 when the spawn fails or the child does not exit normally.
    int status = -1;
    std::string output;
};

// Environment changes for a child: a value sets the variable, nothing removes it.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

// Drops every inherited variable named in changes, whether the change sets or removes it, then
// appends those that set a value.
std::vector<std::string> ChildEnvironment(const EnvironmentChanges& changes) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        // The name is the part before the first '='; for an entry without '=' find gives npos and
        // the whole entry is the name.
        if (!changes.contains(variable.substr(0, variable.find('=')))) variables.push_back(variable);
    }
    for (const auto& [name, value] : changes) {
        if (value) variables.push_back(name + "=" + *value);
    }
    return variables;
}

// The pointers refer into `strings`, which must stay alive and unchanged until the spawn; the
// closing nullptr ends the array as posix_spawn needs.
std::vector<char*> PointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Runs argv[0] in `folder` with its standard output caught in a file.
RunResult RunProgram(std::vector<std::string> argv, const fs::path& folder,
                     const EnvironmentChanges& changes = {}) {
    // Output goes to a file in its own scratch folder, so the parent can wait for the child before
    // reading any of it.
    ScratchFolder capture;
    const std::string outputPath = (capture.path() / "stdout").string();
    std::vector<std::string> environment = ChildEnvironment(changes);
    std::vector<char*> args = PointersTo(argv);
    std::vector<char*> env = PointersTo(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opens the capture file as descriptor 1 in the child only.
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child starts in `folder`, so relative paths in its arguments resolve there.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    // posix_spawn takes args[0] as a path and does not search PATH.
    const int error = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    RunResult result;
    // A failed spawn returns status -1 and no output.
    if (error != 0) return result;
    int status = 0;
    // Only a normal exit sets the status.
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.output = ReadFile(outputPath);
    return result;
}

// Each int becomes one char, so values from 0x80 up are stored as their low byte.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) bytes += static_cast<char>(value);
    return bytes;
}

class PembraRun : public ::testing::Test {
protected:
    fs::path At(const char* name) const { return folder_.path() / name; }

    RunResult Run(std::vector<std::string> args) const {
        // Every run puts the built tool first and runs in the fixture's folder.
        args.insert(args.begin(), PEMBRA_PATH);
        return RunProgram(std::move(args), folder_.path());
    }
    // The tool on input.bin with the tables text.cod and table.bin.
    RunResult RunOn(const std::string& input) const {
        WriteFile(At("input.bin"), input);
        return Run({At("input.bin"), At("text.cod"), At("table.bin")});
    }

    ScratchFolder folder_;
};

// --- Complete runs: whole files byte for byte ---

struct TableCase {
    std::string name;
    std::string input;
    std::string output;
    std::string textTable;
    std::string binTable;
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

// The output of a good run: the greatest length, the over-24 warning past 24, then the closing
// line.
std::string CompleteOutput(int greatestLength) {
    std::string output = "working...\nthe max length of hfm code is " + std::to_string(greatestLength) + " !\n";
    if (greatestLength > 24) output += "error: more than 24 !\n";
    return output + "complete!!\n";
}

// The value as eight binary digits, most significant first.
std::string EightBits(int value) {
    std::string bits;
    for (int bit = 7; bit >= 0; --bit) bits += ((value >> bit) & 1) != 0 ? '1' : '0';
    return bits;
}

TableCase AllValuesOnce() {
    // Each value once gives 8-bit codes equal to the values: lengths 1 to 7 have no codes, so
    // their records carry first codes 2, 4, ..., 128 and offset 0, and length 8 starts at 0 with
    // its symbols at 6 × 8 = 48.
    TableCase c{"AllValuesOnce", "", CompleteOutput(8), "", ""};
    for (int firstCode = 2; firstCode <= 128; firstCode *= 2) c.binTable += Bytes({firstCode, 0, 0, 0, 0, 0});
    c.binTable += Bytes({0, 0, 0, 0, 48, 0});
    for (int value = 0; value < 256; ++value) {
        c.input += static_cast<char>(value);
        c.textTable += std::to_string(value) + "\t1\t" + EightBits(value) + "\r\n";
        c.binTable += static_cast<char>(value);
    }
    return c;
}

// Values 0 to n-1 occurring 1, 1, 2, 3, 5, ... times: value n-L has the code
// 0...01 of length L, and the values 0 and 1 share the greatest length n-1.
TableCase Fibonacci(int n) {
    const int greatest = n - 1;
    TableCase c{"Fibonacci" + std::to_string(n), "", CompleteOutput(greatest), "", ""};
    const std::vector<std::uint32_t> counts = testing::FibonacciCounts(n);
    for (int i = 0; i < n; ++i) c.input += std::string(counts[i], static_cast<char>(i));
    // The symbols begin after greatest records.
    const int symbolsAt = 6 * greatest;
    for (int length = 1; length < greatest; ++length) {
        const int value = n - length;
        c.textTable += std::to_string(value) + '\t' + std::to_string(counts[value]) + '\t' +
                       std::string(length - 1, '0') + "1\r\n";
        // Length L's one symbol is the L-th after the records.
        const int offset = symbolsAt + length - 1;
        c.binTable += Bytes({1, 0, 0, 0, offset & 0xFF, offset >> 8});
    }
    // The two rows of the greatest length come last, value 0 before 1.
    c.textTable += "0\t1\t" + std::string(greatest, '0') + "\r\n1\t1\t" + std::string(greatest - 1, '0') + "1\r\n";
    const int lastOffset = symbolsAt + greatest - 1;
    c.binTable += Bytes({0, 0, 0, 0, lastOffset & 0xFF, lastOffset >> 8});
    // Symbols in code order: n-1 for length 1 down to 2 for length n-2, then 0 and 1.
    for (int value = n - 1; value >= 2; --value) c.binTable += static_cast<char>(value);
    c.binTable += Bytes({0, 1});
    return c;
}

class CompleteRun : public PembraRun, public ::testing::WithParamInterface<TableCase> {};

TEST_P(CompleteRun, WritesBothTablesExactly) {
    const TableCase& c = GetParam();
    const RunResult result = RunOn(c.input);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(ReadFile(At("text.cod")), c.textTable);
    EXPECT_EQ(ReadFile(At("table.bin")), c.binTable);
}

// FiveBytes traces as b 1, a 00, c 01: records (1, 12) and (0, 13), then b, a, c.
// LeafWinsTieAgainstNode has no 1-bit codes, so its first record has first code 2 and offset 0. In
// TwoValuesSmallerGetsZero a, the rarer value, gets code 0, since codes of one length follow byte
// order, not count.
INSTANTIATE_TEST_SUITE_P(
    Examples, CompleteRun,
    ::testing::Values(
        TableCase{"FiveBytes", "aabbc", CompleteOutput(2), "98\t2\t1\r\n97\t2\t00\r\n99\t1\t01\r\n",
                  Bytes({1, 0, 0, 0, 0x0C, 0, 0, 0, 0, 0, 0x0D, 0, 0x62, 0x61, 0x63})},
        TableCase{"LeafWinsTieAgainstNode", "abccdd", CompleteOutput(2),
                  "97\t1\t00\r\n98\t1\t01\r\n99\t2\t10\r\n100\t2\t11\r\n",
                  Bytes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0C, 0, 0x61, 0x62, 0x63, 0x64})},
        TableCase{"LengthWithoutCodes", "aaaabcde", CompleteOutput(3),
                  "97\t4\t1\r\n98\t1\t000\r\n99\t1\t001\r\n100\t1\t010\r\n101\t1\t011\r\n",
                  Bytes({1, 0, 0, 0, 0x12, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x13, 0,
                         0x61, 0x62, 0x63, 0x64, 0x65})},
        TableCase{"TwoValuesSmallerGetsZero", "zzzzza", CompleteOutput(1), "97\t1\t0\r\n122\t5\t1\r\n",
                  Bytes({0, 0, 0, 0, 6, 0, 0x61, 0x7A})},
        TableCase{"LoneValueGetsOneBit", "xxx", CompleteOutput(1), "120\t3\t0\r\n",
                  Bytes({0, 0, 0, 0, 6, 0, 0x78})},
        AllValuesOnce(), Fibonacci(26), Fibonacci(25)),
    [](const ::testing::TestParamInfo<TableCase>& tested) { return tested.param.name; });

// 48 bytes of records plus 256 symbols.
TEST_F(PembraRun, AllValuesTableIs304Bytes) {
    ASSERT_EQ(RunOn(AllValuesOnce().input).status, 0);
    EXPECT_EQ(fs::file_size(At("table.bin")), 304u);
}

// --- Usage and input failures: the texts as they stand, status 1 ---

TEST_F(PembraRun, WrongArgumentCountShowsUsage) {
    // No paths and four paths both get the usage lines and status 1.
    const RunResult none = Run({});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.output, kUsage);

    WriteFile(At("input.bin"), "abc");
    const RunResult four = Run({At("input.bin"), At("text.cod"), At("table.bin"), At("extra")});
    EXPECT_EQ(four.status, 1);
    EXPECT_EQ(four.output, kUsage);
    // A wrong argument count creates no file, not even one named by the extra path.
    EXPECT_FALSE(fs::exists(At("text.cod")));
    EXPECT_FALSE(fs::exists(At("table.bin")));
    EXPECT_FALSE(fs::exists(At("extra")));
}

// --help and --version print their text alone; any other option is a wrong
// argument; after "--" a path may begin with '-'.
TEST_F(PembraRun, OptionsAsDebiansProgramsTakeThem) {
    const RunResult help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.starts_with("usage: pembra inputfile hfmtextfile hfmbinfile\n")) << help.output;
    EXPECT_NE(help.output.find("\nExit status: 0 when"), std::string::npos) << help.output;
    // --version counts even between paths and prints only its own line.
    for (const std::vector<std::string>& version : {std::vector<std::string>{"--version"}, {"a", "--version", "b"}}) {
        const RunResult result = Run(version);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, "pembra " QUENDRA_VERSION "\n");
    }
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"--bogus", "a", "b", "c"}, {"-x", "a", "b", "c"}, {"--help=1"}}) {
        const RunResult result = Run(wrong);
        EXPECT_EQ(result.status, 1) << wrong[0];
        EXPECT_EQ(result.output, kUsage) << wrong[0];
    }

    WriteFile(At("-input"), "aabbc");
    // After -- the three dashed names are taken as paths.
    const RunResult dashed = Run({"--", "-input", "-text.cod", "-table.bin"});
    EXPECT_EQ(dashed.status, 0) << dashed.output;
    EXPECT_EQ(ReadFile(At("-text.cod")), "98\t2\t1\r\n97\t2\t00\r\n99\t1\t01\r\n");
}

TEST_F(PembraRun, MissingInputIsRefused) {
    const std::string input = At("missing.txt");
    const RunResult result = Run({input, At("text.cod"), At("table.bin")});
    EXPECT_EQ(result.status, 1);
    // The message is all the output; no length line, since nothing was counted.
    EXPECT_EQ(result.output, "working...\ncannot open " + input + " \n");
    EXPECT_FALSE(fs::exists(At("text.cod")));
    EXPECT_FALSE(fs::exists(At("table.bin")));
}

TEST_F(PembraRun, PathIsUsedAsPassedRelativeToTheCurrentFolder) {
    WriteFile(At("input.bin"), "aabbc");
    // Relative paths resolve against the child's folder, and the message shows the path as passed.
    const RunResult result = Run({"input.bin", "text.cod", "table.bin"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(ReadFile(At("text.cod")), "98\t2\t1\r\n97\t2\t00\r\n99\t1\t01\r\n");

    const RunResult missing = Run({"nothing.txt", "text.cod", "table.bin"});
    EXPECT_EQ(missing.output, "working...\ncannot open nothing.txt \n");
}

// Run by a user for whom a read-only file is read-only, also when the tests
// run as root; the tool is copied to where that user may run it.
TEST_F(PembraRun, ReadOnlyInputIsRefused) {
    const std::string input = At("input.bin");
    WriteFile(input, "abc");
    // Read permission only, for everyone, so opening for update is refused.
    fs::permissions(input, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string pembra = At("pembra");
    // The tool is copied into the folder handed to the other user, so that user can run it.
    fs::copy_file(PEMBRA_PATH, pembra);
    HandToUnprivilegedUser(folder_.path());
    const std::optional<std::string> run = RunUnprivileged([&] {
        const RunResult result = RunProgram({pembra, input, At("text.cod"), At("table.bin")}, folder_.path());
        return std::to_string(result.status) + " " + result.output;
    });
    // The same cannot-open message as for a missing file.
    EXPECT_EQ(run, "1 working...\ncannot open " + input + " \n");
    EXPECT_FALSE(fs::exists(At("text.cod")));
}

TEST_F(PembraRun, ReadErrorWritesNoTables) {
    // Reading a process's own memory from address 0 fails with an I/O error.
    const std::string input = "/proc/self/mem";
    if (!fs::exists(input)) GTEST_SKIP() << "no " << input;
    const RunResult result = Run({input, At("text.cod"), At("table.bin")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "working...\ncannot read " + input + " \n");
    EXPECT_FALSE(fs::exists(At("text.cod")));
    EXPECT_FALSE(fs::exists(At("table.bin")));
}

TEST_F(PembraRun, EmptyInputLeavesEarlierTablesAlone) {
    WriteFile(At("text.cod"), "earlier text");
    WriteFile(At("table.bin"), "earlier bin");
    const RunResult result = RunOn("");
    EXPECT_EQ(result.status, 0);
    // An empty input prints only the working line: no length line and no complete line.
    EXPECT_EQ(result.output, "working...\n");
    EXPECT_EQ(ReadFile(At("text.cod")), "earlier text");
    EXPECT_EQ(ReadFile(At("table.bin")), "earlier bin");
}

TEST_F(PembraRun, CodeLongerThanThirtyTwoBitsIsRefused) {
    // 34 Fibonacci counts (about 15 MB) make a code of 33 bits.
    const std::vector<std::uint32_t> counts = testing::FibonacciCounts(34);
    std::string input;
    // Value v repeated counts[v] times.
    for (int value = 0; value < 34; ++value) input += std::string(counts[value], static_cast<char>(value));
    const RunResult result = RunOn(input);
    EXPECT_EQ(result.status, 1);
    // The length, the over-24 warning and the refusal; no complete line, and no table file is
    // created.
    EXPECT_EQ(result.output,
              "working...\nthe max length of hfm code is 33 !\nerror: more than 24 !\n"
              "error: more than 32, no table written !\n");
    EXPECT_FALSE(fs::exists(At("text.cod")));
    EXPECT_FALSE(fs::exists(At("table.bin")));
}

// --- Table files that cannot be written ---

struct UncreatableCase {
    const char* name;
    bool textCreatable;
    bool binCreatable;
};

void PrintTo(const UncreatableCase& c, std::ostream* os) { *os << c.name; }

class UncreatableTable : public PembraRun, public ::testing::WithParamInterface<UncreatableCase> {};

TEST_P(UncreatableTable, IsReportedAndTheOtherStillWritten) {
    const UncreatableCase& c = GetParam();
    WriteFile(At("input.bin"), "aabbc");
    // A path inside a folder that does not exist cannot be created.
    const std::string text = c.textCreatable ? At("text.cod").string() : At("no-folder/text.cod").string();
    const std::string bin = c.binCreatable ? At("table.bin").string() : At("no-folder/table.bin").string();
    const RunResult result = Run({At("input.bin"), text, bin});
    EXPECT_EQ(result.status, 1);
    std::string messages;
    if (!c.textCreatable) messages += "file not exit: " + text + " \n";
    if (!c.binCreatable) messages += "file not exit: " + bin + " \n";
    // The tool tries both tables even after the first fails and still prints complete before
    // exiting with 1.
    EXPECT_EQ(result.output, "working...\nthe max length of hfm code is 2 !\n" + messages + "complete!!\n");
    if (c.textCreatable) {
        EXPECT_EQ(ReadFile(text), "98\t2\t1\r\n97\t2\t00\r\n99\t1\t01\r\n");
    }
    if (c.binCreatable) {
        // 15 bytes: two records and three symbols.
        EXPECT_EQ(ReadFile(bin).size(), 15u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UncreatableTable,
                         ::testing::Values(UncreatableCase{"Text", false, true}, UncreatableCase{"Bin", true, false},
                                           UncreatableCase{"Both", false, false}),
                         [](const ::testing::TestParamInfo<UncreatableCase>& tested) {
                             return std::string(tested.param.name);
                         });

TEST_F(PembraRun, FailedWriteIsAFailure) {
    // Writes to /dev/full fail, which the tool sees on write or on close.
    const std::string full = "/dev/full";
    if (!fs::exists(full)) GTEST_SKIP() << "no " << full;
    WriteFile(At("input.bin"), "aabbc");
    const RunResult result = Run({At("input.bin"), At("text.cod"), full});
    EXPECT_EQ(result.status, 1);
    // The text table is still written; only the binary table fails, with the cannot-write message.
    EXPECT_EQ(result.output, "working...\nthe max length of hfm code is 2 !\ncannot write /dev/full \ncomplete!!\n");
    EXPECT_EQ(ReadFile(At("text.cod")), "98\t2\t1\r\n97\t2\t00\r\n99\t1\t01\r\n");
}

// --- hfm.bat: both streams of "all" through the tool ---

class HfmBatch : public ::testing::Test {
protected:
    HfmBatch() {
        // The fixture folder gets the batch file and an all folder with a byte stream and a word
        // stream.
        fs::copy_file(HFM_BAT_PATH, folder_.path() / "hfm.bat");
        fs::create_directory(All());
        WriteFile(All() / "Byte.txt", "aab");
        // Three byte pairs, the first and the last equal.
        WriteFile(All() / "Word.txt", "\xB0\xA1\xB0\xA2\xB0\xA1");
    }
    fs::path All() const { return folder_.path() / "all"; }
    RunResult RunBatch(const EnvironmentChanges& changes) const {
        // The batch file is run by /bin/sh in the fixture's folder.
        return RunProgram({"/bin/sh", "hfm.bat"}, folder_.path(), changes);
    }
    void ExpectAllFourTables() const {
        EXPECT_EQ(ReadFile(All() / "byte.cod"), "97\t2\t0\r\n98\t1\t1\r\n");
        // aab gives a the code 0 and b the code 1: one record with offset 6, then a and b.
        EXPECT_EQ(ReadFile(All() / "hfmbyte.bin"), Bytes({0, 0, 0, 0, 6, 0, 0x61, 0x62}));
        EXPECT_TRUE(fs::exists(All() / "word.cod"));
        // The word tables are only checked to exist.
        EXPECT_TRUE(fs::exists(All() / "hfmword.bin"));
    }

    ScratchFolder folder_;
};

TEST_F(HfmBatch, RunsTheToolNamedByQuendraPembra) {
    const RunResult result = RunBatch({{"QUENDRA_PEMBRA", PEMBRA_PATH}});
    EXPECT_EQ(result.status, 0) << result.output;
    ExpectAllFourTables();
}

TEST_F(HfmBatch, FindsTheToolOnPath) {
    const std::string path = fs::path(PEMBRA_PATH).parent_path().string() + ":/usr/bin:/bin";
    // QUENDRA_PEMBRA is removed and PATH starts with the tool's folder, so the batch must find
    // pembra by name.
    const RunResult result = RunBatch({{"QUENDRA_PEMBRA", std::nullopt}, {"PATH", path}});
    EXPECT_EQ(result.status, 0) << result.output;
    ExpectAllFourTables();
}

TEST_F(HfmBatch, FailsWhenAStreamIsMissingButWritesTheOther) {
    // Without Word.txt the byte tables are still written, the word text table is not, and the
    // batch's status is not 0.
    fs::remove(All() / "Word.txt");
    const RunResult result = RunBatch({{"QUENDRA_PEMBRA", PEMBRA_PATH}});
    EXPECT_NE(result.status, 0);
    EXPECT_TRUE(fs::exists(All() / "byte.cod"));
    EXPECT_FALSE(fs::exists(All() / "word.cod"));
}

}  // namespace
}  // namespace quendra::pembra
