// Throughput of writing a large video as a scrambled entry and a large sound
// as a scrambled record, next to a plain copy of the same file (read whole,
// write). The media writers should stay within twice the plain copy's time.
#include "file_routines.h"
#include "media_store.h"
#include "test_support.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace quendra {
namespace {

constexpr std::size_t kMediaSize = 256u << 20;

// One working folder for the whole run, with the media written once.
struct MediaFolder {
    MediaFolder() {
        std::filesystem::create_directory(folder.path() / "all");
        std::string bytes(kMediaSize, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 2654435761u >> 13);
        testing::WriteFile(folder.path() / "clip.avi", bytes);
        testing::WriteFile(folder.path() / "song.mp3", bytes);
    }
    testing::TempFolder folder;
};

MediaFolder& Media() {
    static MediaFolder media;
    return media;
}

void PlainCopy(benchmark::State& run) {
    testing::RecordingUserInterface ui;
    std::string workDir = Media().folder.CorePath();
    for (auto _ : run) {
        std::optional<FileBuffer> bytes = ReadWholeFile(ui, workDir + "\\song.mp3");
        std::optional<OutputFile> copy = CreateAllFile(ui, workDir, "copy.mp3");
        copy->Write(bytes->data(), bytes->size());
        copy->Close();
    }
    run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations() * kMediaSize));
}

void PackRecord(benchmark::State& run, std::string_view name) {
    testing::RecordingUserInterface ui;
    StepState state(ui, Media().folder.CorePath());
    state.mediaDir = state.workDir;
    for (auto _ : run) {
        state.mediaStoreFile = CreateAllFile(ui, state.workDir, "other.dat");
        PackDocumentMedia(state, name);
        state.mediaStoreFile->Close();
    }
    run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations() * kMediaSize));
}

void ScrambledEntry(benchmark::State& run) { PackRecord(run, "clip.avi"); }
void ScrambledRecord(benchmark::State& run) { PackRecord(run, "song.mp3"); }

BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ScrambledEntry)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ScrambledRecord)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quendra

BENCHMARK_MAIN();
