// The whole build of a book with 2 GB of media: `quendra all` on the sample
// book whose largest media are replaced by big generated files, next to
// copying that media three times into three files (as the build does: into
// "other.dat", into "lib.bin" and into the package). Then every step on its
// own. Targets: the build within 1.5 times the copies, under 300 MB.
//
// Fairly measured: the media are read once beforehand, so that both start
// from the page cache; before every run the outputs of the runs before are
// removed and `sync` writes everything out; the build and the copies take
// turns in going first; each time is given as the run ends and after a
// `sync` that follows it, since what a run leaves to be written out would
// otherwise be written during the next. A first round is not counted: the
// first writes to a disk that a virtual machine has not written yet are far
// slower.
//
// Usage: whole_book_benchmark [SCRATCH_FOLDER [QUENDRA]]   (needs about 16 GB
// free; QUENDRA is the program to measure, by default the one built here)
#include "benchmark_support.h"
#include "build_benchmark_support.h"
#include "host_path.h"
#include "test_support.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quendra::benchmarks::BookFolder;
using quendra::benchmarks::kMiB;
using quendra::benchmarks::Median;
using quendra::benchmarks::MediaFile;
using quendra::benchmarks::Timing;

constexpr int kRounds = 6;  // after one that warms up and is not counted

// The sample book's largest media, replaced by big generated files.
std::vector<MediaFile> BigMedia(const fs::path& book) {
    const std::string folder = quendra::CorePath(book.string());
    return {
        {folder + "\\数学同步\\数轴\\数轴.avi", 800 * kMiB},
        {folder + "\\Flash\\动画一.swf", 500 * kMiB},
        {folder + "\\课文\\第一课.mp3", 300 * kMiB},
        {folder + "\\VX\\课件一.swf", 250 * kMiB},
        {folder + "\\Orvande文档\\温度计.gif", 198 * kMiB},
    };
}

// The build and the three copies of the media, each from a clean start.
class Comparison {
public:
    Comparison(std::string program, const fs::path& scratch)
        : program_(std::move(program)), scratch_(scratch), folder_(scratch / "work"), media_(BigMedia(folder_.book())) {
        quendra::benchmarks::GenerateMedia(ui_, media_);
        folder_.KeepBookAsItIs();
        quendra::benchmarks::CopyOnce(ui_, media_, "\\dev\\null");
    }

    std::uint64_t MediaSize() const { return quendra::benchmarks::TotalSize(media_); }

    // Nothing left of earlier runs, and nothing left to be written out.
    void StartClean() const {
        folder_.RemoveOutputs();
        for (int n = 1; n <= 3; ++n) fs::remove(CopyPath(n));
        sync();
    }

    std::optional<Timing> Build() {
        StartClean();
        quendra::benchmarks::ChildRun run;
        Timing timing = quendra::benchmarks::TimeWithAndWithoutSync(
            [&] { run = quendra::benchmarks::RunQuendra(program_, folder_, "all", Log()); });
        if (run.status != 0) {
            std::fprintf(stderr, "quendra all ended with status %d; its messages are in %s\n", run.status,
                         Log().c_str());
            return std::nullopt;
        }
        peakMegabytes_ = std::max(peakMegabytes_, run.peakMegabytes);
        return timing;
    }

    Timing Copies() {
        StartClean();
        return quendra::benchmarks::TimeWithAndWithoutSync([&] {
            for (int n = 1; n <= 3; ++n) {
                quendra::benchmarks::CopyOnce(ui_, media_, quendra::CorePath(CopyPath(n).string()));
            }
        });
    }

    bool StepByStep() const { return quendra::benchmarks::MeasureStepByStep(program_, folder_, Log()); }
    double PeakMegabytes() const { return peakMegabytes_; }

private:
    fs::path CopyPath(int n) const { return scratch_ / ("copy" + std::to_string(n)); }
    fs::path Log() const { return scratch_ / "quendra.log"; }

    std::string program_;
    fs::path scratch_;
    quendra::ConsoleUserInterface ui_;
    BookFolder folder_;
    std::vector<MediaFile> media_;
    double peakMegabytes_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    fs::path scratch = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "quendra-whole-book-benchmark";
    std::string program = argc > 2 ? fs::absolute(argv[2]).string() : QUENDRA_EXECUTABLE;
    fs::remove_all(scratch);
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    Comparison comparison(program, scratch);
    std::printf("book: the sample book with %llu MiB of media in 5 files; program %s\n",
                static_cast<unsigned long long>(comparison.MediaSize() / kMiB), program.c_str());
    std::fflush(stdout);

    std::printf("%-8s %-7s %10s %14s %10s %14s %8s %12s\n", "round", "first", "build (s)", "with sync (s)",
                "copies (s)", "with sync (s)", "ratio", "with sync");
    std::vector<double> ratios;
    std::vector<double> ratiosWithSync;
    for (int round = 0; round <= kRounds; ++round) {
        bool buildFirst = round % 2 == 0;
        Timing copies;
        if (!buildFirst) copies = comparison.Copies();
        std::optional<Timing> build = comparison.Build();
        if (!build) return 1;
        if (buildFirst) copies = comparison.Copies();
        std::printf("%-8s %-7s %10.2f %14.2f %10.2f %14.2f %8.2f %12.2f\n",
                    round == 0 ? "warm-up" : std::to_string(round).c_str(), buildFirst ? "build" : "copies",
                    build->seconds, build->withSync, copies.seconds, copies.withSync, build->seconds / copies.seconds,
                    build->withSync / copies.withSync);
        std::fflush(stdout);
        if (round == 0) continue;
        ratios.push_back(build->seconds / copies.seconds);
        ratiosWithSync.push_back(build->withSync / copies.withSync);
    }
    std::printf("build / copies, median of %d rounds: %.2f, with the final sync %.2f (target at most 1.5)\n", kRounds,
                Median(ratios), Median(ratiosWithSync));
    std::printf("peak memory of quendra all: %.1f MB (target under 300 MB)\n\n", comparison.PeakMegabytes());

    std::printf("every step on its own, each after a sync:\n");
    bool stepsRan = comparison.StepByStep();
    fs::remove_all(scratch);
    return stepsRan ? 0 : 1;
}
