// The step "格式化文本" on a text-heavy book: 6,000 generated documents,
// about 22 MB of GBK text, next to reading the same documents whole. Prints
// the step's time and its throughput in MB/s of document text, and the time
// of the whole build from the catalogue texts on (every step but the
// workbook export, which this book does without).
//
// Given the quendra of another build (say, an older version), it runs the
// same on the same book with that program too, prints both side by side
// and fails when the step's files or the packages differ in any byte.
//
// Usage: text_book_benchmark [OTHER_QUENDRA [SCRATCH_FOLDER]]
#include "child_process.h"
#include "file_routines.h"
#include "generated_documents.h"
#include "host_path.h"
#include "test_support.h"
#include "text_encoding.h"
#include "user_interface.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quendra::testing::HostName;

constexpr int kDocuments = 6000;
constexpr int kDocumentsPerChapter = 20;
constexpr int kRounds = 5;       // of reading and of the format step
constexpr int kBuildRounds = 2;  // of the whole build
constexpr const char* kEpoch = "SOURCE_DATE_EPOCH=1700000000";
constexpr std::string_view kPackageName = "示例数学_七年级上册.qvsx";  // the sample book's flag file names it

// What the step "格式化文本" writes in "all".
constexpr std::array<std::string_view, 7> kStepFiles{"Version.txt", "Menu.txt",    "ZhuKu.txt",  "Ti.txt",
                                                     "other.dat",   "Fenmian.txt", "ShiYan.dat"};

double Seconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::string DocumentName(int n) { return "文档" + std::to_string(n); }

// The catalogue text as the export writes it: the book's version, subject
// and grade on the first row, a chapter heading every twenty rows, a
// document of the topic 混排 on each row.
std::string CatalogueText() {
    std::string text = "序号\t版本\t科目\t年级\t一级\t二级\t视频ID\t文档\t\t\t\t\t\t\t主题\t\r\n";
    for (int n = 0; n < kDocuments; ++n) {
        std::string book = n == 0 ? "人教版\t数学\t七年级" : "\t\t";
        std::string chapter = "第" + std::to_string(n / kDocumentsPerChapter + 1) + "章";
        std::string heading = n % kDocumentsPerChapter == 0 ? chapter : "";
        text += std::to_string(n + 1) + "\t" + book + "\t" + heading + "\t第" + std::to_string(n + 1) + "节\t\t" +
                DocumentName(n) + "\t\t\t\t\t\t\t混排\t\r\n";
    }
    return text;
}

// A working folder as the editor prepares it, with the generated book; the
// flag file, the cover and the display names are the sample book's. Returns
// the size of the documents' text.
std::uint64_t PrepareBook(const fs::path& work) {
    const fs::path sample = fs::path(QUENDRA_SOURCE_DIR) / "sample";
    const fs::path documents = work / "book" / HostName("Orvande文档");
    fs::create_directories(work / "all");
    fs::create_directories(documents);
    fs::copy_file(sample / "book" / "flag.txt", work / "book" / "flag.txt");
    fs::copy_file(sample / "book" / HostName("封面.png"), work / "book" / HostName("封面.png"));
    fs::copy_file(sample / HostName("配置.txt"), work / HostName("配置.txt"));
    fs::copy_file(fs::path(QUENDRA_SOURCE_DIR) / "hufftable" / "hfm.bat", work / "hfm.bat");
    fs::copy_file(sample / "book" / HostName("Orvande文档") / HostName("温度计.gif"),
                  documents / HostName(quendra::testing::kGeneratedPicture));
    quendra::testing::WriteFile(work / "all" / HostName("Tovin目录.txt"), CatalogueText());
    quendra::testing::WriteFile(work / "all" / HostName("目录内容.txt"), "关键字\t内容\t简介\r\n");
    std::uint64_t size = 0;
    for (int n = 0; n < kDocuments; ++n) {
        std::string text = quendra::testing::GeneratedDocument(n);
        quendra::testing::WriteFile(documents / HostName(DocumentName(n) + ".txt"), text);
        size += text.size();
    }
    return size;
}

// The best of a few rounds of reading every document whole, as the
// formatter reads it.
double ReadDocuments(const fs::path& work) {
    quendra::ConsoleUserInterface ui;
    const std::string folder = quendra::CorePath((work / "book").string()) + "\\Orvande文档\\";
    double best = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        double start = Seconds();
        for (int n = 0; n < kDocuments; ++n) {
            if (!quendra::ReadWholeFile(ui, folder + DocumentName(n) + ".txt")) return -1;
        }
        best = std::min(best, Seconds() - start);
    }
    return best;
}

// The best wall-clock and CPU times of a few runs.
struct Timing {
    double wall = 1e30;
    double cpu = 1e30;
};

double ChildrenCpuSeconds() {
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(children.ru_utime) + seconds(children.ru_stime);
}

struct Program {
    Program(std::string name, std::string program) : label(std::move(name)), path(std::move(program)) {}

    std::string label;
    std::string path;
    Timing format;  // the step "格式化文本" alone
    Timing build;   // the whole build from the catalogue texts on
    std::vector<std::string> stepFiles;
    std::string package;
};

// Runs the steps in the working folder and keeps the better times; false
// when a step failed.
bool RunSteps(const Program& program, const fs::path& work, const std::vector<std::string>& steps, Timing& best) {
    std::vector<std::string> args{"--sheet", "book/" + HostName("目录.xls").string(), "--cover",
                                  "book/" + HostName("封面.png").string()};
    args.insert(args.end(), steps.begin(), steps.end());
    double cpu = ChildrenCpuSeconds();
    double start = Seconds();
    if (quendra::RunAndWait({program.path, args, work.string(), {kEpoch}}) != 0) return false;
    best.wall = std::min(best.wall, Seconds() - start);
    best.cpu = std::min(best.cpu, ChildrenCpuSeconds() - cpu);
    return true;
}

// The programs take turns, so that a busy moment of the machine falls on
// both alike; each keeps its best times and its first outputs.
bool Measure(std::vector<Program>& programs, const fs::path& work) {
    const std::vector<std::string> format{"format"};
    const std::vector<std::string> build{"vocabulary", "format",        "libraries", "split", "tables", "restore",
                                         "compress-questions", "compress-main", "menu", "merge", "package"};
    for (int round = 0; round < kRounds; ++round) {
        for (Program& program : programs) {
            if (!RunSteps(program, work, format, program.format)) return false;
            if (round > 0) continue;
            for (std::string_view name : kStepFiles) {
                program.stepFiles.push_back(quendra::testing::ReadFile(work / "all" / HostName(name)));
            }
        }
    }
    for (int round = 0; round < kBuildRounds; ++round) {
        for (Program& program : programs) {
            if (!RunSteps(program, work, build, program.build)) return false;
            if (round == 0) program.package = quendra::testing::ReadFile(work / "book" / HostName(kPackageName));
        }
    }
    return true;
}

void PrintFigures(const Program& program, double megabytes) {
    std::printf("%-22s %8.2f %8.2f %8.1f   %8.2f %8.2f\n", program.label.c_str(), program.format.wall,
                program.format.cpu, megabytes / program.format.wall, program.build.wall, program.build.cpu);
}

// Names the files in which the two programs' outputs differ.
bool SameOutputs(const Program& ours, const Program& other) {
    bool same = true;
    for (std::size_t k = 0; k < kStepFiles.size(); ++k) {
        if (ours.stepFiles[k] != other.stepFiles[k]) {
            std::printf("DIFFERENT: all/%s\n", quendra::GbkToUtf8(kStepFiles[k]).c_str());
            same = false;
        }
    }
    if (ours.package != other.package) {
        std::printf("DIFFERENT: the package\n");
        same = false;
    }
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path scratch = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "quendra-text-book-benchmark";
    fs::remove_all(scratch);
    const fs::path work = scratch / "work";
    const double megabytes = static_cast<double>(PrepareBook(work)) / 1e6;
    std::printf("book: %d generated documents, %.1f MB of text\n", kDocuments, megabytes);

    std::vector<Program> programs{Program("this build", QUENDRA_EXECUTABLE)};
    if (argc > 1) programs.emplace_back("the other quendra", argv[1]);
    double read = ReadDocuments(work);
    if (read < 0 || !Measure(programs, work)) {
        std::fprintf(stderr, "a read or a step failed; its messages are above\n");
        return 1;
    }
    std::printf("\n%-22s %8s %8s %8s   %8s %8s\n", "", "format", "CPU", "MB/s", "build", "CPU");
    std::printf("%-22s %8.2f %8s %8.1f\n", "reading the documents", read, "", megabytes / read);
    for (const Program& program : programs) PrintFigures(program, megabytes);
    bool same = true;
    if (programs.size() > 1) {
        const Program& ours = programs[0];
        const Program& other = programs[1];
        std::printf("this build against the other: format step %.2f times as fast (CPU %.2f), "
                    "whole build %.2f (CPU %.2f)\n",
                    other.format.wall / ours.format.wall, other.format.cpu / ours.format.cpu,
                    other.build.wall / ours.build.wall, other.build.cpu / ours.build.cpu);
        same = SameOutputs(ours, other);
        if (same) std::printf("the step's files and the packages are byte-identical\n");
    }
    fs::remove_all(scratch);
    return same ? 0 : 1;
}
