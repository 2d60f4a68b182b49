// The step "格式化文本" on a generated book next to copying its media once
// (block by block into one file): 500 documents, each with a picture of
// 800 KiB, and a knowledge folder with a video of 600 MiB, about 1 GB of
// media in all, generated block by block in a temporary folder. Each run
// also reports the process's peak memory, which must stay far below the
// size of the largest file. Targets: the step within twice the copy's time;
// peak memory under 100 MB.
#include "benchmark_support.h"
#include "format_text_step.h"
#include "host_path.h"
#include "test_support.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quendra {
namespace {

using benchmarks::kMiB;
using benchmarks::MediaFile;

constexpr int kDocuments = 500;
constexpr int kDocumentsPerChapter = 10;

std::string PictureName(int n) { return "picture" + std::to_string(n) + ".jpg"; }

// The media below the spreadsheet folder `book`.
std::vector<MediaFile> BookMedia(const std::string& book) {
    std::vector<MediaFile> media{{book + "\\数学同步\\视频\\clip.avi", 600 * kMiB}};
    for (int n = 0; n < kDocuments; ++n) media.push_back({book + "\\Orvande文档\\" + PictureName(n), 800 * 1024});
    return media;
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
    return benchmarks::MarkedUpLesson(n, 4, 0) + "##图##见@@" + PictureName(n) + "@@\r\n";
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
        benchmarks::GenerateMedia(ui, Media());
        app.sheetPath = folder.CorePath() + "\\book\\目录.xls";
    }
    std::vector<MediaFile> Media() const { return BookMedia(folder.CorePath() + "\\book"); }

    testing::RecordingUserInterface ui;
    testing::WorkingFolder folder;
    AppState app;
};

GeneratedBook& Book() {
    static GeneratedBook book;
    return book;
}

void CopyMediaOnce(benchmark::State& run) {
    GeneratedBook& book = Book();
    std::string copy = AllFilePath(book.app.workDir, "copy.dat");
    for (auto _ : run) benchmarks::CopyOnce(book.ui, book.Media(), copy);
    std::filesystem::remove(HostPath(copy));
    benchmarks::Report(run, book.Media());
}

void FormatText(benchmark::State& run) {
    GeneratedBook& book = Book();
    for (auto _ : run) {
        book.ui.messages.clear();
        if (OnFormatText(book.app) != StepOutcome::kCompleted) run.SkipWithError("the step ended early");
    }
    if (book.ui.messages != std::vector<std::string>{"OK"}) run.SkipWithError("the step showed other messages");
    if (std::filesystem::file_size(book.folder.AllFile("other.dat")) < benchmarks::TotalSize(book.Media())) {
        run.SkipWithError("other.dat does not hold the media");
    }
    benchmarks::Report(run, book.Media());
}

BENCHMARK(CopyMediaOnce)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(1);
BENCHMARK(FormatText)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(1);

}  // namespace
}  // namespace quendra

BENCHMARK_MAIN();
