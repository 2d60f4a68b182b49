// Every step of the editor's road on a book with 44 MB of text, each as its
// own process after a `sync`: its time without and with a `sync` after it,
// and its peak memory.
//
// The book is the sample book whose document "名师点拨" holds generated
// lessons, half of the text on pages and half in questions, so that the
// main library and the question library each stay within the 16 MB that
// their indexes reach.
//
// Usage: step_memory_benchmark [SCRATCH_FOLDER [QUENDRA]]
#include "benchmark_support.h"
#include "build_benchmark_support.h"
#include "test_support.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kTextBytes = 44'000'000;

// Lessons written one after the other until the document holds the text.
std::uintmax_t WriteLessons(const fs::path& document) {
    std::ofstream out(document, std::ios::binary | std::ios::trunc);
    std::uintmax_t written = 0;
    for (int n = 0; written < kTextBytes; ++n) {
        std::string lesson = quendra::benchmarks::MarkedUpLesson(n, 2, 2);
        out.write(lesson.data(), static_cast<std::streamsize>(lesson.size()));
        written += lesson.size();
    }
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path scratch = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "quendra-step-memory-benchmark";
    std::string program = argc > 2 ? fs::absolute(argv[2]).string() : QUENDRA_EXECUTABLE;
    fs::remove_all(scratch);
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    quendra::benchmarks::BookFolder folder(scratch / "work");
    fs::path document = folder.book() / quendra::testing::HostName("Orvande文档") /
                        quendra::testing::HostName("名师点拨.txt");
    std::uintmax_t text = WriteLessons(document);
    folder.KeepBookAsItIs();
    std::printf("book: the sample book with %.1f MB of marked-up text in one document; program %s\n",
                static_cast<double>(text) / 1e6, program.c_str());
    bool stepsRan = quendra::benchmarks::MeasureStepByStep(program, folder, scratch / "quendra.log");
    fs::remove_all(scratch);
    return stepsRan ? 0 : 1;
}
