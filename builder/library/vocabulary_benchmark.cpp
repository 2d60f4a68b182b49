// The step "词汇文件处理" on books of growing size: n words, each naming two
// sounds and a picture, and n media files, half sounds and half pictures.
// The time per word should stay about the same from size to size (the
// complexity fit at the end says how close to linear the step is).
#include "fake_workbook.h"
#include "process_vocabulary.h"
#include "test_support.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>

namespace quendra {
namespace {

using testing::HostName;
using testing::WorkingFolder;
using testing::WriteFile;

constexpr std::size_t kMediaFileSize = 256;

// A working folder with the book's catalogue text and media, and its vocabulary worksheet.
struct Book {
    explicit Book(int words) {
        std::filesystem::path vocabulary = folder.path() / HostName("书") / HostName("词汇");
        std::filesystem::create_directories(vocabulary / "mp3");
        std::filesystem::create_directories(vocabulary / "png");
        std::string bytes(kMediaFileSize, 'm');
        for (int i = 0; i < words / 2; ++i) {
            WriteFile(vocabulary / "mp3" / ("s" + std::to_string(i) + ".mp3"), bytes);
            WriteFile(vocabulary / "png" / ("p" + std::to_string(i) + ".gif"), bytes);
        }
        std::string catalogue = "header\r\n";
        for (int k = 0; k < 16; ++k) catalogue += k == 9 ? "词汇\t" : (k == 15 ? "\r\n" : "\t");
        WriteFile(folder.AllFile("Tovin目录.txt"), catalogue);
        for (int i = 0; i < words; ++i) {
            int row = i + 2;
            sheet.Text(row, 'D', "word" + std::to_string(i)).Text(row, 'M', i % 3 == 0 ? "*" : "");
            sheet.Text(row, 'F', "s" + std::to_string(i) + ".mp3").Text(row, 'I', "p" + std::to_string(i));
            sheet.Text(row, 'L', "s" + std::to_string(words - 1 - i)).Text(row, 'E', "a text kept in the record");
            if (i % 50 == 0) sheet.Text(row, 'B', "Unit " + std::to_string(i / 50));
        }
    }

    WorkingFolder folder;
    testing::FakeWorksheet sheet;
};

Book& BookOf(int words) {
    static std::map<int, Book> books;
    return books.try_emplace(words, words).first->second;
}

void ProcessVocabulary(benchmark::State& run) {
    auto words = static_cast<int>(run.range(0));
    Book& book = BookOf(words);
    testing::RecordingUserInterface ui;
    AppState app(ui, book.folder.CorePath());
    app.sheetPath = book.folder.CorePath() + "\\书\\目录.xls";
    WorkbookOpener open = testing::FakeOpener({book.sheet});
    for (auto _ : run) {
        if (OnProcessVocabulary(app, open) != StepOutcome::kCompleted) run.SkipWithError("the step ended early");
    }
    run.SetItemsProcessed(run.iterations() * words);
    run.SetComplexityN(words);
}

BENCHMARK(ProcessVocabulary)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace quendra

BENCHMARK_MAIN();
