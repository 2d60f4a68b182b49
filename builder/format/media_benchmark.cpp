// Packing a book's media into the store next to copying the same files once
// (block by block into one file): a 600 MiB video, a long sound, a plain
// file and many pictures, generated block by block in a temporary folder.
// Each run also reports the process's peak memory, which must stay far below
// the size of the largest file: media go into the store in blocks.
// Targets: packing within twice the copy's time; peak memory under 100 MB.
#include "block_source.h"
#include "file_routines.h"
#include "media_store.h"
#include "test_support.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <vector>

namespace quendra {
namespace {

constexpr std::uint64_t kMiB = 1u << 20;

struct MediaFile {
    std::string name;
    std::uint64_t size;
};

std::vector<MediaFile> BookMedia() {
    std::vector<MediaFile> media{{"clip.avi", 600 * kMiB}, {"song.mp3", 128 * kMiB}, {"lab.dms", 64 * kMiB}};
    for (int i = 0; i < 200; ++i) media.push_back({"picture" + std::to_string(i) + ".jpg", 256 * 1024});
    return media;
}

std::uint64_t TotalSize() {
    std::uint64_t total = 0;
    for (const MediaFile& file : BookMedia()) total += file.size;
    return total;
}

// One working folder for the whole run, its media written once, a block at
// a time, so that the generator does not raise the peak memory.
struct MediaFolder {
    MediaFolder() {
        std::filesystem::create_directory(folder.path() / "all");
        std::vector<char> block(kMediaBlockSize);
        std::uint32_t seed = 1;
        for (const MediaFile& file : BookMedia()) {
            std::optional<OutputFile> out = CreateFileAt(ui, folder.CorePath() + "\\" + file.name);
            for (std::uint64_t written = 0; written < file.size; written += block.size()) {
                for (char& byte : block) byte = static_cast<char>((seed = seed * 1664525u + 1013904223u) >> 24);
                out->Write(block.data(), std::min<std::uint64_t>(block.size(), file.size - written));
            }
        }
    }
    testing::RecordingUserInterface ui;
    testing::TempFolder folder;
};

MediaFolder& Media() {
    static MediaFolder media;
    return media;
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

// Every file read and appended to one output file, a block at a time.
void CopyOnce(benchmark::State& run) {
    testing::RecordingUserInterface ui;
    std::string workDir = Media().folder.CorePath();
    std::vector<char> block(kMediaBlockSize);
    for (auto _ : run) {
        std::optional<OutputFile> copy = CreateAllFile(ui, workDir, "copy.dat");
        for (const MediaFile& file : BookMedia()) {
            std::optional<InputFile> in = OpenInputFile(ui, workDir + "\\" + file.name);
            while (std::size_t count = in->Read(block)) copy->Write(block.data(), count);
        }
        copy->Close();
    }
    Report(run);
}

void PackIntoTheStore(benchmark::State& run) {
    testing::RecordingUserInterface ui;
    StepState state(ui, Media().folder.CorePath());
    state.mediaDir = state.workDir;
    for (auto _ : run) {
        state.mediaStoreFile = CreateAllFile(ui, state.workDir, "other.dat");
        for (const MediaFile& file : BookMedia()) PackDocumentMedia(state, file.name);
        state.mediaStoreFile->Close();
    }
    if (!ui.messages.empty()) run.SkipWithError("the writers showed a message");
    Report(run);
}

BENCHMARK(CopyOnce)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(1);
BENCHMARK(PackIntoTheStore)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(1);

}  // namespace
}  // namespace quendra

BENCHMARK_MAIN();
