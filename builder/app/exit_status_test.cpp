// The exit status as a user meets it: 0 only when the package holds
// everything the book names. Each row runs the program itself in a fresh
// working folder with the sample book, as the README prepares it, and
// checks the exit status, what the program said and what is on disk after.
// This source is UTF-8 all through (it is not compiled for GBK).
#include "test_support.h"
#include "workbook_test_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern char** environ;

namespace quendra {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer reserves more address space than any limit leaves.
constexpr bool kCanLimitMemory = false;
#else
constexpr bool kCanLimitMemory = true;
#endif

constexpr const char* kPackage = "示例数学_七年级上册.qvsx";
constexpr const char* kSheet = "book/目录.xls";
constexpr rlim_t kMemoryLimit = rlim_t{1} << 30;
constexpr std::uintmax_t kThreeGiB = std::uintmax_t{3} << 30;
// A run that has not ended by then is ended, so that a fault shows as a
// failed row, not as a test that never ends.
constexpr unsigned kRunSeconds = 120;

// A status below 0 is the signal that ended the process.
constexpr int EndedBySignal(int signal) { return -signal; }

struct Limits {
    rlim_t memory = RLIM_INFINITY;  // address space
    rlim_t fileSize = RLIM_INFINITY;
    bool fileSizeEndsTheProcess = false;  // else a write beyond it fails
};

fs::path SourceDir() {
    const char* source = std::getenv("QUENDRA_SOURCE_DIR");
    return source != nullptr ? source : ".";
}

// Our environment without what steers the program, with `set` on top.
std::vector<std::string> Environment(const std::vector<std::string>& set) {
    const std::string_view dropped[] = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "SOURCE_DATE_EPOCH=",
                                        "QUENDRA_TEST_PACKAGE=", "QUENDRA_TEST_ENTRY_OFFSET="};
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view variable = *entry;
        bool drop = false;
        for (std::string_view name : dropped) drop |= variable.starts_with(name);
        if (!drop) variables.emplace_back(variable);
    }
    variables.insert(variables.end(), set.begin(), set.end());
    return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts the program in `folder` with its standard output and error going
// to `output`; returns its process id.
pid_t Start(const fs::path& folder, std::vector<std::string> args, const std::vector<std::string>& environment,
            const Limits& limits, const fs::path& output) {
    args.insert(args.begin(), QUENDRA_EXECUTABLE);
    std::vector<std::string> variables = Environment(environment);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(variables);
    pid_t pid = fork();
    if (pid != 0) return pid;
    int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    rlimit memory{limits.memory, limits.memory};
    rlimit fileSize{limits.fileSize, limits.fileSize};
    rlimit noCore{0, 0};  // a run ended by SIGQUIT leaves no core file
    if (out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0 || chdir(folder.c_str()) != 0 ||
        setrlimit(RLIMIT_AS, &memory) != 0 || setrlimit(RLIMIT_FSIZE, &fileSize) != 0 ||
        setrlimit(RLIMIT_CORE, &noCore) != 0) {
        _exit(126);
    }
    signal(SIGXFSZ, limits.fileSizeEndsTheProcess ? SIG_DFL : SIG_IGN);
    alarm(kRunSeconds);
    execve(QUENDRA_EXECUTABLE, argv.data(), envp.data());
    _exit(127);
}

int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return 999;
    return WIFSIGNALED(status) ? EndedBySignal(WTERMSIG(status)) : WEXITSTATUS(status);
}

bool WaitForFile(const fs::path& file) {
    for (int i = 0; i < 1000; ++i) {
        if (fs::exists(file)) return true;
        usleep(10000);
    }
    return false;
}

// A working folder with the sample book, and the runs in it.
class Scene {
public:
    Scene() {
        fs::create_directories(Work() / "all");
        fs::copy(SourceDir() / "sample" / "book", Book(), fs::copy_options::recursive);
        fs::copy_file(SourceDir() / "sample" / "配置.txt", Work() / "配置.txt");
        fs::copy_file(SourceDir() / "hufftable" / "hfm.bat", Work() / "hfm.bat");
    }
    ~Scene() {
        // A held run whose program was ended still has its batch file waiting.
        Answer("stop\n");
        if (held_ > 0 && kill(held_, SIGKILL) == 0) Wait(held_);
    }

    fs::path Work() const { return temp_.path() / "work"; }
    fs::path Book() const { return Work() / "book"; }
    fs::path All(std::string_view name) const { return Work() / "all" / name; }
    fs::path Package() const { return Book() / kPackage; }

    // Runs the program to its end; its output in `output`.
    int Run(const std::vector<std::string>& args, const std::vector<std::string>& environment = {},
            const Limits& limits = {}) {
        fs::path file = temp_.path() / "output.txt";
        int status = Wait(Start(Work(), args, environment, limits, file));
        output = ReadFile(file);
        return status;
    }

    // A whole book, as the editor builds it.
    void Build() {
        ASSERT_EQ(Run({"--sheet", kSheet, "--cover", "book/封面.png", "all"}, {"SOURCE_DATE_EPOCH=1700000000"}), 0)
            << output;
    }

    // Starts a whole build whose first batch file waits for ReleaseHeld(),
    // and returns once it waits there: the build is under way.
    void StartHeld() {
        fs::rename(Work() / "hfm.bat", Work() / "real-hfm.bat");
        WriteFile(Work() / "hfm.bat",
                  "if mkdir held.once 2>/dev/null; then\n"
                  "  echo $$ > held.tmp && mv held.tmp held.started\n"
                  "  read answer < held.fifo\n"
                  "  [ \"$answer\" = go ] || exit 1\n"
                  "fi\n"
                  "exec /bin/sh real-hfm.bat\n");
        ASSERT_EQ(mkfifo(HeldFifo().c_str(), 0600), 0);
        held_ = Start(Work(), {"--sheet", kSheet, "all"}, {}, {}, temp_.path() / "held.txt");
        ASSERT_TRUE(WaitForFile(Work() / "held.started"));
    }
    int ReleaseHeld() {
        for (int i = 0; i < 1000 && !Answer("go\n"); ++i) usleep(10000);
        heldOutput = temp_.path() / "held.txt";
        return Wait(std::exchange(held_, 0));
    }
    // Ends the held build's program by the signal; its batch file goes on
    // waiting only when nothing could end it with the program (SIGKILL).
    void EndHeld(int signal) {
        ASSERT_EQ(kill(held_, signal), 0);
        EXPECT_EQ(Wait(std::exchange(held_, 0)), EndedBySignal(signal));
    }
    // The held build's batch file, with all that it started.
    pid_t HeldBatchFile() const {
        pid_t group = 0;
        std::istringstream(ReadFile(Work() / "held.started")) >> group;
        return group;
    }
    bool HeldBatchFileEnds() const {
        pid_t group = HeldBatchFile();
        return testing::Eventually([group] { return !testing::ProcessGroupLives(group); });
    }
    void StopHeldBatchFile() { EXPECT_TRUE(Answer("stop\n")); }

    std::string output;
    fs::path heldOutput;

private:
    fs::path HeldFifo() const { return Work() / "held.fifo"; }
    // Answers the batch file of the held run; false when it does not wait.
    bool Answer(std::string_view answer) const {
        int fifo = open(HeldFifo().c_str(), O_WRONLY | O_NONBLOCK);
        if (fifo < 0) return false;
        EXPECT_EQ(write(fifo, answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
        close(fifo);
        return true;
    }

    testing::TempFolder temp_;
    pid_t held_ = 0;
};

struct Row {
    const char* name;
    std::function<void(Scene&)> prepare;
    std::vector<std::string> args;
    std::vector<std::string> environment;
    Limits limits;
    int status;
    // Said in the output; "{work}" stands for the working folder's path.
    std::string says;
    std::function<void(Scene&)> after;
};

// A row shows in the test's name and output by its name.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// A compound file header with 512-byte (version 3) or 4096-byte (version
// 4) sectors, the file made `size` bytes long without writing them.
void WriteCompoundFile(const fs::path& path, int version, std::uintmax_t size) {
    std::string header(512, '\0');
    header.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    header[0x1A] = static_cast<char>(version);
    header.replace(0x1C, 2, "\xFE\xFF");
    header[0x1E] = version == 3 ? 9 : 12;
    header[0x20] = 6;
    WriteFile(path, header);
    fs::resize_file(path, size);
}

void WriteFlagLine(const Scene& scene, std::string_view line2) {
    WriteFile(scene.Book() / "flag.txt", std::string("header\r\n") + std::string(line2) + "\r\n");
}

const std::string kPreviousPackage = "the package of the last build";

// A built book whose package is then replaced by a stand-in, so that a
// package written anew cannot be taken for it.
void BuildAndKeepAPackage(Scene& scene) {
    scene.Build();
    WriteFile(scene.Package(), kPreviousPackage);
}

bool PreviousPackageIsThere(const Scene& scene) { return ReadFile(scene.Package()) == kPreviousPackage; }

// The fresh name under which the builder writes a file of `folder`, while it writes it.
bool IsTemporary(const fs::path& file) {
    std::string name = file.filename().string();
    return name.starts_with("quendra-") && name.ends_with(".tmp");
}

void NothingUnfinishedIn(const fs::path& folder) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        EXPECT_FALSE(IsTemporary(entry.path())) << entry.path();
    }
}

void PreviousPackageStandsAlone(Scene& scene) {
    EXPECT_TRUE(PreviousPackageIsThere(scene));
    NothingUnfinishedIn(scene.Book());
    for (const fs::directory_entry& entry : fs::directory_iterator(scene.Book())) {
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(entry.is_directory() || !name.starts_with("示例数学") || name == kPackage) << name;
    }
}

// A name of 245 letters and the subject's extension: 250 bytes, which a
// name may have.
const std::string kLongPackageName = std::string(245, 'a') + ".qvsx";

// A file outside the book that a link in the book's folder points to.
const std::string kOutsideFile = "a file of the user's, outside the book";

void LinkWherePackageGoes(Scene& scene, const fs::path& link) {
    scene.Build();
    fs::remove(scene.Package());
    WriteFile(scene.Work() / "outside.txt", kOutsideFile);
    fs::create_symlink(scene.Work() / "outside.txt", link);
}

void PackageWrittenBesideTheLink(Scene& scene) {
    EXPECT_EQ(ReadFile(scene.Work() / "outside.txt"), kOutsideFile);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(scene.Package())));
    EXPECT_TRUE(ReadFile(scene.Package()).starts_with(".bin"));
    NothingUnfinishedIn(scene.Book());
}

void NoPackage(Scene& scene) { EXPECT_FALSE(fs::exists(scene.Package())); }

struct VocabularyCell {
    std::uint16_t row;  // from 1
    char column;
    std::u16string text;
};

// The sample book's vocabulary workbook replaced by one sheet of these cells.
void WriteVocabulary(const Scene& scene, const std::vector<VocabularyCell>& cells) {
    using namespace testing;
    std::vector<SstEntry> strings;
    std::vector<Record> sheet;
    for (const VocabularyCell& cell : cells) {
        sheet.push_back(LabelSstRecord(cell.row - 1, static_cast<std::uint16_t>(cell.column - 'A'),
                                       static_cast<std::uint32_t>(strings.size())));
        strings.push_back({cell.text, 0, ""});
    }
    std::vector<Record> globals = SharedStrings(strings);
    globals.insert(globals.begin(), CellXf(0));
    WriteFile(scene.Book() / "词汇" / "words.xls", BuildCompoundFile({{u"Workbook", WorkbookStream(globals, {sheet})}}));
}

// The bytes of `from` in the file, found once, become those of `to`.
void ReplaceOnce(const fs::path& file, std::string_view from, std::string_view to) {
    std::string bytes = ReadFile(file);
    std::size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.find(from, at + 1), std::string::npos);
    WriteFile(file, bytes.replace(at, from.size(), to));
}

std::size_t LinesOf(const std::string& text) {
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    return lines;
}

void Nothing(Scene&) {}

const Row kRows[] = {
    // One build per working folder.
    {"a second run while a build is under way",
     [](Scene& scene) { scene.StartHeld(); },
     {"--sheet", kSheet, "all"}, {}, {},
     1, "another run of quendra is using the working folder {work}",
     [](Scene& scene) {
         EXPECT_EQ(scene.ReleaseHeld(), 0) << ReadFile(scene.heldOutput);
         EXPECT_TRUE(fs::exists(scene.Package()));
     }},
    // A run killed outright while its batch file runs: the batch file keeps
    // the folder until it has ended.
    {"a run while the batch file of one that was killed runs",
     [](Scene& scene) {
         scene.StartHeld();
         scene.EndHeld(SIGKILL);
     },
     {"--sheet", kSheet, "all"}, {}, {},
     1, "another run of quendra is using the working folder {work}",
     [](Scene& scene) {
         scene.StopHeldBatchFile();
         EXPECT_TRUE(scene.HeldBatchFileEnds());
         EXPECT_EQ(scene.Run({"--sheet", kSheet, "all"}), 0) << scene.output;
         EXPECT_TRUE(fs::exists(scene.Package()));
     }},
    // A run ended by a signal ends its batch file with it: nothing of it
    // writes into the next run's folder.
    {"a run after one ended by SIGTERM while its batch file ran",
     [](Scene& scene) {
         scene.StartHeld();
         scene.EndHeld(SIGTERM);
         EXPECT_TRUE(scene.HeldBatchFileEnds());
     },
     {"--sheet", kSheet, "all"}, {}, {},
     0, "Add File HeadOK",
     [](Scene& scene) { EXPECT_TRUE(fs::exists(scene.Package())); }},
    {"a run after one ended by SIGHUP (the terminal closed) while its batch file ran",
     [](Scene& scene) {
         scene.StartHeld();
         scene.EndHeld(SIGHUP);
         EXPECT_TRUE(scene.HeldBatchFileEnds());
     },
     {"--sheet", kSheet, "all"}, {}, {},
     0, "Add File HeadOK",
     [](Scene& scene) { EXPECT_TRUE(fs::exists(scene.Package())); }},
    // The package is written whole or not at all.
    {"a disk that fills while the package is written",
     BuildAndKeepAPackage,
     {"--sheet", kSheet, "package"}, {}, {.fileSize = 64 << 10},
     1, "not write {work}/book/示例数学_七年级上册.qvsx\n",
     PreviousPackageStandsAlone},
    {"a package name of 250 bytes",
     [](Scene& scene) {
         scene.Build();
         WriteFlagLine(scene, "20261\t" + std::string(245, 'a') + "\t示例\t2026");
     },
     {"--sheet", kSheet, "package"}, {}, {},
     0, "Add File HeadOK",
     [](Scene& scene) {
         EXPECT_TRUE(ReadFile(scene.Book() / kLongPackageName).starts_with(".bin"));
         NothingUnfinishedIn(scene.Book());
     }},
    // A link in the book's folder makes the builder write nowhere else.
    {"a link where the package goes",
     [](Scene& scene) { LinkWherePackageGoes(scene, scene.Package()); },
     {"--sheet", kSheet, "package"}, {}, {},
     0, "Add File HeadOK",
     PackageWrittenBesideTheLink},
    {"a link where the package was written before",
     [](Scene& scene) { LinkWherePackageGoes(scene, scene.Book() / (std::string(kPackage) + ".tmp")); },
     {"--sheet", kSheet, "package"}, {}, {},
     0, "Add File HeadOK",
     PackageWrittenBesideTheLink},
    // A limit that would end the run with no word says why it stopped.
    {"a file-size limit that would end the run while the package is written",
     BuildAndKeepAPackage,
     {"--sheet", kSheet, "package"}, {}, {.fileSize = 64 << 10, .fileSizeEndsTheProcess = true},
     1, "not write {work}/book/示例数学_七年级上册.qvsx\n",
     PreviousPackageStandsAlone},
    {"a package name of 251 bytes, 256 with its extension",
     [](Scene& scene) {
         BuildAndKeepAPackage(scene);
         WriteFlagLine(scene, "20261\t" + std::string(251, 'a') + "\t示例\t2026");
     },
     {"--sheet", kSheet, "package"}, {}, {},
     1, "{work}/book/flag.txt\" 文件中第2行的包名太长: 加上扩展名\".qvsx\"有256字节, 文件名最多255字节 (汉字每个3字节), "
        "包名最多250字节 !",
     PreviousPackageStandsAlone},
    {"an empty package name",
     [](Scene& scene) {
         scene.Build();
         fs::remove(scene.Package());
         WriteFlagLine(scene, "20261\t\t示例\t2026");
     },
     {"--sheet", kSheet, "package"}, {}, {},
     1, "{work}/book/flag.txt\" 文件中第2行没有包名 !",
     [](Scene& scene) { EXPECT_FALSE(fs::exists(scene.Book() / ".qvsx")); }},
    // No earlier book's words.
    {"a vocabulary text that cannot be read",
     [](Scene& scene) {
         scene.Build();
         WriteFile(scene.All("Guess.txt"), "earlier\r\n");
         fs::remove(scene.All("词汇.txt"));
         fs::create_directory(scene.All("词汇.txt"));
     },
     {"--sheet", kSheet, "vocabulary"}, {}, {},
     1, "not remove {work}/all/词汇.txt",
     [](Scene& scene) {
         EXPECT_EQ(ReadFile(scene.All("Guess.bin")), "");
         EXPECT_EQ(ReadFile(scene.All("Guess.ind")), "");
         EXPECT_FALSE(fs::exists(scene.All("A.txt")));
         EXPECT_FALSE(fs::exists(scene.All("Guess.txt")));
     }},
    // Vocabulary and catalogue cells.
    {"a vocabulary sheet whose first row is empty",
     [](Scene& scene) {
         WriteVocabulary(scene, {{2, 'B', u"第一章 有理数"}, {2, 'D', u"positive"}, {3, 'D', u"negative"}});
     },
     {"--sheet", kSheet, "all"}, {}, {},
     0, "Add File HeadOK",
     [](Scene& scene) {
         EXPECT_EQ(LinesOf(ReadFile(scene.All("词汇.txt"))), 2u);
         EXPECT_TRUE(ReadFile(scene.All("A.txt")).ends_with("\t1\t2\r\n")) << "the unit keeps its last word";
     }},
    {"a vocabulary unit that no heading takes",
     [](Scene& scene) {
         WriteVocabulary(scene, {{1, 'B', u"单元"}, {1, 'D', u"单词"}, {2, 'B', u"第一章 有理数"}, {2, 'D', u"positive"},
                                 {3, 'B', u"Unit 1 Hello "}, {3, 'D', u"one"}});
     },
     {"--sheet", kSheet, "all"}, {}, {},
     0, "词汇表中有1个单元没有同名的一级标题, 它们的词汇不在目录中: \"Unit 1 Hello \" (单元名要与目录E列的一级标题完全相同, "
        "空格也算; 别册的单元不必理会) !",
     [](Scene& scene) { EXPECT_TRUE(fs::exists(scene.Package())); }},
    {"a vocabulary cell holding a TAB",
     [](Scene& scene) {
         scene.Build();
         WriteVocabulary(scene, {{2, 'B', u"第一章 有理数"}, {2, 'D', u"positive"}, {2, 'E', u"a\tb"}});
     },
     {"--sheet", kSheet, "vocabulary"}, {}, {},
     1, "{work}/book/词汇/words.xls\": sheet 1, row 2, column E holds a TAB; the texts of the last run, \"词汇.txt\", "
        "\"A.txt\", \"File.err\" and \"Guess.txt\" in \"{work}/all\", were removed and none is written",
     [](Scene& scene) {
         for (const char* text : {"词汇.txt", "A.txt", "File.err", "Guess.txt"}) EXPECT_FALSE(fs::exists(scene.All(text)));
     }},
    {"a NUL inside a catalogue heading",
     [](Scene& scene) {
         // "第一章 有理数" in the workbook's UTF-16: the blank becomes a NUL.
         ReplaceOnce(scene.Book() / "目录.xls", std::string_view("\xE0\x7A\x20\x00\x09\x67", 6),
                     std::string_view("\xE0\x7A\x00\x00\x09\x67", 6));
     },
     {"--sheet", kSheet, "all"}, {}, {},
     0, "{work}/book/目录.xls\": sheet 1, row 2, column E holds the control byte(s) \\x00: left out",
     [](Scene& scene) {
         EXPECT_EQ(ReadFile(scene.All("Menu.txt")).find('\0'), std::string::npos);
         EXPECT_NE(scene.output.find("\"第一章 有理数\""), std::string::npos) << "its unit is named: no heading takes it";
         EXPECT_TRUE(fs::exists(scene.Package()));
     }},
    // Questions.
    {"an \"&%\" keyword between two questions of a set",
     [](Scene& scene) {
         fs::path document = scene.Book() / "Orvande文档" / "正数和负数.txt";
         // "##题型##填空" in GBK: the keyword goes before the second question.
         ReplaceOnce(document, "##\xCC\xE2\xD0\xCD##\xCC\xEE\xBF\xD5", "&%\xC6\xE4\xCB\xFB&%\r\n##\xCC\xE2\xD0\xCD##\xCC\xEE\xBF\xD5");
     },
     {"--sheet", kSheet, "all"}, {}, {},
     0, "Add File HeadOK",
     [](Scene& scene) {
         EXPECT_EQ(scene.output.find("没有目录项"), std::string::npos) << scene.output;
         EXPECT_NE(ReadFile(scene.All("ZhuKu.txt")).find("\r\n3\t0\t1\r\n"), std::string::npos) << "one set, both questions";
     }},
    // Workbooks that no memory can hold.
    {"20 GB of zeros as the workbook",
     [](Scene& scene) {
         WriteFile(scene.Book() / "zeros.xls", "");
         fs::resize_file(scene.Book() / "zeros.xls", std::uintmax_t{20} << 30);
     },
     {"--sheet", "book/zeros.xls", "sheets"}, {}, {.memory = kMemoryLimit},
     1, "cannot open workbook {work}/book/zeros.xls: not an Excel 97-2003 (BIFF8) workbook",
     [](Scene& scene) { EXPECT_FALSE(fs::exists(scene.All("Tovin目录.txt"))); }},
    {"a workbook larger than its format allows",
     [](Scene& scene) { WriteCompoundFile(scene.Book() / "big.xls", 3, kThreeGiB); },
     {"--sheet", "book/big.xls", "sheets"}, {}, {.memory = kMemoryLimit},
     1, "cannot open workbook {work}/book/big.xls: the file is larger than an Excel 97-2003 workbook can be",
     [](Scene& scene) { EXPECT_FALSE(fs::exists(scene.All("Tovin目录.txt"))); }},
    {"a workbook larger than the memory",
     [](Scene& scene) { WriteCompoundFile(scene.Book() / "big.xls", 4, kThreeGiB); },
     {"--sheet", "book/big.xls", "sheets"}, {}, {.memory = kMemoryLimit},
     1, "cannot open workbook {work}/book/big.xls: the file is too large to be read into memory",
     [](Scene& scene) { EXPECT_FALSE(fs::exists(scene.All("Tovin目录.txt"))); }},
    {"a text larger than the memory",
     [](Scene& scene) {
         WriteFile(scene.All("Tovin目录.txt"), "");
         fs::resize_file(scene.All("Tovin目录.txt"), kThreeGiB);
     },
     {"--sheet", kSheet, "docs"}, {}, {.memory = kMemoryLimit},
     1, " the file is too big! {work}/all/Tovin目录.txt",
     Nothing},
    // A window that cannot be opened.
    {"a display that cannot be reached", Nothing, {}, {"DISPLAY=:9876"}, {},
     2, "quendra: the display cannot be opened (DISPLAY=:9876)",
     [](Scene& scene) { EXPECT_NE(scene.output.find("\nusage: quendra"), std::string::npos); }},
    {"a Wayland display that cannot be reached", Nothing, {}, {"WAYLAND_DISPLAY=quendra-none"}, {},
     2, "quendra: the display cannot be opened (WAYLAND_DISPLAY=quendra-none)",
     [](Scene& scene) { EXPECT_NE(scene.output.find("\nusage: quendra"), std::string::npos); }},
    // A build that could not be made again.
    // (source_date_test tells which values cannot be used.)
    {"SOURCE_DATE_EPOCH with a fraction", Nothing, {"--sheet", kSheet, "all"}, {"SOURCE_DATE_EPOCH=1700000000.5"}, {},
     2, "quendra: SOURCE_DATE_EPOCH must be a whole number of seconds", NoPackage},
    // Messages that say what happened.
    {"a batch file that is killed",
     [](Scene& scene) { WriteFile(scene.Work() / "hfm.bat", "kill -9 $$\n"); },
     {"--sheet", kSheet, "all"}, {}, {},
     1, "{work}/hfm.bat\" was ended by signal 9", NoPackage},
    {"a lesson whose code passes the encoder's 10,240 bytes",
     [](Scene& scene) {
         // 8,000 characters of many kinds, so that each takes about 13 bits.
         std::string lesson = "\r\n##" + std::string("\xB3\xA4\xCE\xC4") + "##\r\n";  // 长文
         for (int k = 0; k < 8000; ++k) {
             lesson += static_cast<char>(0xB0 + (k * 7) % 39);
             lesson += static_cast<char>(0xA1 + (k * 13) % 94);
         }
         fs::path document = scene.Book() / "Orvande文档" / "名师点拨.txt";
         WriteFile(document, ReadFile(document) + lesson + "\r\n");
     },
     {"--sheet", kSheet, "all"}, {}, {},
     1, "/book/Orvande文档/名师点拨.txt\" 文件中第",
     [](Scene& scene) {
         EXPECT_NE(scene.output.find("行\"长文\"下的文字太长, 压缩后达到10240字节, 已略去, 请把它分成几段 !"),
                   std::string::npos) << scene.output;
         EXPECT_EQ(scene.output.find("code_make_buf"), std::string::npos) << scene.output;
         NoPackage(scene);
     }},
    {"the step test without a package", Nothing, {"test"}, {}, {},
     2, "quendra: step test needs the package: give it with --package PATH",
     [](Scene& scene) { EXPECT_FALSE(fs::exists(scene.All("a.key"))); }},
    {"the step test on a folder", Nothing, {"test", "--package", "book"}, {}, {},
     1, "not open {work}/book\n",
     [](Scene& scene) { EXPECT_FALSE(fs::exists(scene.All("a.key"))); }},
    {"a whole build without the workbook", Nothing, {"all"}, {}, {},
     2, "quendra: step sheets (Excel转文本) needs the catalogue workbook: give it with --sheet PATH",
     [](Scene& scene) { EXPECT_FALSE(fs::exists(scene.All("Tovin目录.txt"))); }},
    {"help asked for after a step", Nothing, {"all", "--help"}, {}, {},
     0, "usage: quendra", NoPackage},
};

// A run whose messages wait, as a pipe that nobody reads holds them: it
// cannot end while it writes a file of `folder`, whose writes fail early.
// Ended there by `signal`, it ends by the signal.
void EndWhileWriting(Scene& scene, const std::string& step, const fs::path& folder, int signal) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    ASSERT_EQ(fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK), 0);
    const std::string fill(4096, 'x');
    while (write(pipeEnds[1], fill.data(), fill.size()) > 0) {
    }
    ASSERT_EQ(fcntl(pipeEnds[1], F_SETFL, 0), 0);
    pid_t pid = Start(scene.Work(), {"--sheet", kSheet, step}, {}, {.fileSize = 4096},
                      "/proc/self/fd/" + std::to_string(pipeEnds[1]));
    close(pipeEnds[1]);
    bool seen = false;
    for (int i = 0; i < 1000 && !seen; ++i) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) seen |= IsTemporary(entry.path());
        if (!seen) usleep(10000);
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(kill(pid, signal), 0);
    EXPECT_EQ(Wait(pid), EndedBySignal(signal));
    close(pipeEnds[0]);
}

// Every signal that ends a run by default: a kill, the terminal closing,
// the terminal's quit key, a reader of its output gone.
TEST(ExitStatus, ARunEndedWhileThePackageIsWrittenLeavesNothingOfIt) {
    for (int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
        SCOPED_TRACE(signal);
        Scene scene;
        BuildAndKeepAPackage(scene);
        EndWhileWriting(scene, "package", scene.Book(), signal);
        NothingUnfinishedIn(scene.Book());
        EXPECT_TRUE(PreviousPackageIsThere(scene));
    }
}

TEST(ExitStatus, ARunEndedWhileTheLibraryIsMergedLeavesNothingOfIt) {
    Scene scene;
    scene.Build();
    EndWhileWriting(scene, "merge", scene.Work() / "all", SIGINT);
    NothingUnfinishedIn(scene.Work() / "all");
}

// Killed outright, a run leaves its unfinished files; the next run in the
// folder removes them before it writes.
TEST(ExitStatus, WhatARunKilledOutrightLeftGoesWithTheNextRun) {
    Scene scene;
    BuildAndKeepAPackage(scene);
    EndWhileWriting(scene, "package", scene.Book(), SIGKILL);
    EndWhileWriting(scene, "merge", scene.Work() / "all", SIGKILL);
    for (const fs::path& folder : {scene.Work() / "all", scene.Book()}) {
        EXPECT_TRUE(std::ranges::any_of(fs::directory_iterator(folder),
                                        [](const fs::directory_entry& entry) { return IsTemporary(entry.path()); }))
            << folder;
    }
    EXPECT_EQ(scene.Run({"--sheet", kSheet, "merge", "package"}), 0) << scene.output;
    NothingUnfinishedIn(scene.Work() / "all");
    NothingUnfinishedIn(scene.Book());
}

std::string Filled(std::string text, const Scene& scene) {
    const std::string mark = "{work}";
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), scene.Work().string());
    return text;
}

// A log, not a terminal, sees where a run stopped: its last line names the
// step that ended early.
TEST(ExitStatus, ARunThatStopsEndsWithALineNamingTheStep) {
    const struct {
        const char* name;
        std::function<void(Scene&)> prepare;
        std::vector<std::string> args;
        std::string lastLine;
    } cases[] = {
        {"a batch file that fails", [](Scene& scene) { WriteFile(scene.Work() / "hfm.bat", "exit 3\n"); },
         {"--sheet", kSheet, "all"}, "quendra: the run ended early, in step split (分解单双字节)\n"},
        {"the last step", [](Scene& scene) { WriteFlagLine(scene, "20261\t\t示例\t2026"); },
         {"--sheet", kSheet, "all"}, "quendra: the run ended early, in step package (加文件头)\n"},
        {"the test step", Nothing, {"--package", "book", "test"}, "quendra: the run ended early, in step test\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        c.prepare(scene);
        EXPECT_EQ(scene.Run(c.args), 1);
        EXPECT_TRUE(scene.output.ends_with(c.lastLine)) << scene.output;
    }
}

// One test per row, so that a row that cannot run here says so as skipped.
class ExitStatusRow : public ::testing::TestWithParam<Row> {};

TEST_P(ExitStatusRow, TellsWhetherThePackageHoldsTheWholeBook) {
    const Row& row = GetParam();
    if (row.limits.memory != RLIM_INFINITY && !kCanLimitMemory) {
        GTEST_SKIP() << "the address sanitizer reserves more address space than the memory limit leaves";
    }
    Scene scene;
    row.prepare(scene);
    if (HasFatalFailure()) return;
    EXPECT_EQ(scene.Run(row.args, row.environment, row.limits), row.status) << scene.output;
    EXPECT_NE(scene.output.find(Filled(row.says, scene)), std::string::npos) << scene.output;
    row.after(scene);
}

// The row's name with each character that a test name cannot hold as '_'.
std::string RowTestName(const ::testing::TestParamInfo<Row>& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(ExitStatus, ExitStatusRow, ::testing::ValuesIn(kRows), RowTestName);

}  // namespace
}  // namespace quendra
