// The step "格式化文本" on a generated book next to copying its media once
// (block by block into one file): 500 documents, each with a picture of
// 800 KiB, and a knowledge folder with a video of 600 MiB, about 1 GB of
// media in all, generated block by block in a temporary folder. Each run
// also reports the process's peak memory, which must stay far below the
// size of the largest file. Targets: the step within twice the copy's time;
// peak memory under 100 MB.
#include "block_source.h"
#include "file_routines.h"
#include "format_text_step.h"
#include "test_support.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace quendra {
namespace {

constexpr std::uint64_t kMiB = 1u << 20;
constexpr int kDocuments = 500;
constexpr int kDocumentsPerChapter = 10;

struct MediaFile {
    std::string path;  // GBK, below the spreadsheet folder
    std::uint64_t size;
};

std::string PictureName(int n) { return "picture" + std::to_string(n) + ".jpg"; }

std::vector<MediaFile> BookMedia() {
    std::vector<MediaFile> media{{"数学同步\\视频\\clip.avi", 600 * kMiB}};
    for (int n = 0; n < kDocuments; ++n) media.push_back({"Orvande文档\\" + PictureName(n), 800 * 1024});
    return media;
}

std::uint64_t TotalSize() {
    std::uint64_t total = 0;
    for (const MediaFile& file : BookMedia()) total += file.size;
    return total;
}

// The catalogue text: a chapter heading every ten rows, a document on each
// row, and the knowledge folder on the last.
std::string CatalogueText() {
    std::string text = "序号\t\t\t\t章\t\t\t文档\t\t\t\t\t\t\t专题\t\r\n";
    auto row = [](std::string_view heading, std::string_view document, std::string_view folder) {
        return "\t\t\t\t" + std::string(heading) + "\t\t\t" + std::string(document) + "\t\t\t\t\t" +
               std::string(folder) + "\t\t混排\t\r\n";
    };
    for (int n = 0; n < kDocuments; ++n) {
        bool chapterStarts = n % kDocumentsPerChapter == 0;
        std::string heading = chapterStarts ? "第" + std::to_string(n / kDocumentsPerChapter + 1) + "章" : "";
        text += row(heading, "文档" + std::to_string(n), "");
    }
    return text + row("", "", "视频");
}

std::string Document(int n) {
    std::string text = "$$Orvande$$第" + std::to_string(n) + "课$$\r\n";
    for (int section = 0; section < 4; ++section) {
        text += "##要点" + std::to_string(section) + "##\r\n";
        for (int line = 0; line < 5; ++line) {
            text += "直角三角形两直角边的平方和等于斜边的平方。"
                    "<font b=True c=#ff0000 i=False sub=False sup=False>重点</font>\r\n";
        }
    }
    return text + "##图##见@@" + PictureName(n) + "@@\r\n";
}

// One working folder for the whole run, its book written once, the media a
// block at a time, so that the generator does not raise the peak memory.
struct GeneratedBook {
    GeneratedBook() : app(ui, folder.CorePath()) {
        std::filesystem::path book = folder.path() / "book";
        std::filesystem::create_directories(book / testing::HostName("Orvande文档"));
        std::filesystem::create_directories(book / testing::HostName("数学同步") / testing::HostName("视频"));
        testing::WriteFile(folder.AllFile("Tovin目录.txt"), CatalogueText());
        testing::WriteFile(folder.AllFile("目录内容.txt"), "关键字\t内容\t简介\r\n");
        testing::WriteFile(folder.path() / testing::HostName("配置.txt"), "显示名称\r\n");
        std::filesystem::path documents = book / testing::HostName("Orvande文档");
        for (int n = 0; n < kDocuments; ++n) {
            testing::WriteFile(documents / testing::HostName("文档" + std::to_string(n) + ".txt"), Document(n));
        }
        std::filesystem::path knowledge = book / testing::HostName("数学同步") / testing::HostName("视频");
        testing::WriteFile(knowledge / testing::HostName("知识理解1.txt"), "##clip.avi##\r\n##a.dms##@$看视频\r\n");
        testing::WriteFile(knowledge / "a.dms", "dms");
        std::vector<char> block(kMediaBlockSize);
        std::uint32_t seed = 1;
        for (const MediaFile& file : BookMedia()) {
            std::optional<OutputFile> out = CreateFileAt(ui, MediaPath(file));
            for (std::uint64_t written = 0; written < file.size; written += block.size()) {
                for (char& byte : block) byte = static_cast<char>((seed = seed * 1664525u + 1013904223u) >> 24);
                out->Write(block.data(), std::min<std::uint64_t>(block.size(), file.size - written));
            }
        }
        app.sheetPath = folder.CorePath() + "\\book\\目录.xls";
    }
    std::string MediaPath(const MediaFile& file) const { return folder.CorePath() + "\\book\\" + file.path; }

    testing::RecordingUserInterface ui;
    testing::WorkingFolder folder;
    AppState app;
};

GeneratedBook& Book() {
    static GeneratedBook book;
    return book;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss counts KiB
}

void Report(benchmark::State& run) {
    run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations() * TotalSize()));
    run.counters["peak_MB"] = PeakMegabytes();
}

// Every media file read and appended to one output file, a block at a time.
void CopyMediaOnce(benchmark::State& run) {
    GeneratedBook& book = Book();
    std::vector<char> block(kMediaBlockSize);
    for (auto _ : run) {
        std::optional<OutputFile> copy = CreateAllFile(book.ui, book.app.workDir, "copy.dat");
        for (const MediaFile& file : BookMedia()) {
            std::optional<InputFile> in = OpenInputFile(book.ui, book.MediaPath(file));
            while (std::size_t count = in->Read(block)) copy->Write(block.data(), count);
        }
        copy->Close();
    }
    std::filesystem::remove(book.folder.AllFile("copy.dat"));
    Report(run);
}

void FormatText(benchmark::State& run) {
    GeneratedBook& book = Book();
    for (auto _ : run) {
        book.ui.messages.clear();
        if (OnFormatText(book.app) != StepOutcome::kCompleted) run.SkipWithError("the step ended early");
    }
    if (book.ui.messages != std::vector<std::string>{"OK"}) run.SkipWithError("the step showed other messages");
    if (std::filesystem::file_size(book.folder.AllFile("other.dat")) < TotalSize()) {
        run.SkipWithError("other.dat does not hold the media");
    }
    Report(run);
}

BENCHMARK(CopyMediaOnce)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(1);
BENCHMARK(FormatText)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(1);

}  // namespace
}  // namespace quendra

BENCHMARK_MAIN();
