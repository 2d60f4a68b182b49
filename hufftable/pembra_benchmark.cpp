// Counting throughput: how fast the tool reads and counts a 100 MB stream.
#include "huffman_code.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

// 100,000,000 bytes, not a multiple of the block size, so the last write is short.
constexpr std::size_t kStreamSize = 100 * 1000 * 1000;

// A text-like stream: skewed byte values, as a symbol stream has.
std::filesystem::path WriteStream() {
    // The process id in the name keeps concurrent runs from sharing one file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("pembra-benchmark-" + std::to_string(::getpid()));
    std::mt19937 random(1);
    // Geometric with p = 0.05: small values are common and large ones rare; & 0xFF folds any value
    // above 255 into a byte.
    std::geometric_distribution<int> value(0.05);
    // One 1 MiB block, written again and again up to the stream size.
    std::string block(1 << 20, '\0');
    for (char& byte : block) byte = static_cast<char>(value(random) & 0xFF);
    std::ofstream out(path, std::ios::binary);
    for (std::size_t written = 0; written < kStreamSize; written += block.size()) {
        // min trims the last write: 95 full blocks make 99,614,720 bytes, and the last write is
        // 385,280.
        out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), kStreamSize - written)));
    }
    return path;
}

void BM_CountByteFrequencies(benchmark::State& state) {
    const std::filesystem::path path = WriteStream();
    // A fresh table in each iteration, so every count starts from zeros.
    for (auto _ : state) {
        quendra::pembra::SymbolTable entries{};
        std::ostringstream out;
        benchmark::DoNotOptimize(quendra::pembra::CountByteFrequencies(path.string(), entries, out));
    }
    // Bytes per iteration times iterations, so the report shows throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kStreamSize));
    // The stream is removed only after all iterations.
    std::filesystem::remove(path);
}
BENCHMARK(BM_CountByteFrequencies)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
