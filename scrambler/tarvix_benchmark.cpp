// Throughput of the running-position scramble on a large record, next to the
// plain loop of one table look-up and rotation per byte.
#include "tarvix.h"

#include "mask_table.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::uint32_t kBufferSize = 64u << 20;
constexpr std::uint32_t kPosition = 0x00F00000;  // crosses one change of the top byte
constexpr std::uint8_t kKey = 0x5A;

void PlainLoop(std::uint32_t position, std::uint8_t key, std::uint8_t* data, std::uint32_t length) {
    for (std::uint32_t i = 0; i < length; ++i) {
        const std::uint32_t p = position + i;
        data[i] ^= quendra::tarvix::MaskByte(static_cast<std::uint8_t>((p & 0xFFu) ^ (p >> 24) ^ key));
    }
}

template <void (*Scramble)(std::uint32_t, std::uint8_t, std::uint8_t*, std::uint32_t)>
void ScrambleLargeRecord(benchmark::State& state) {
    std::vector<std::uint8_t> buffer(kBufferSize, 0x37);
    for (auto _ : state) {
        Scramble(kPosition, kKey, buffer.data(), kBufferSize);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(buffer.data());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kBufferSize);
}

void EncodeVoiceData64MiB(benchmark::State& state) { ScrambleLargeRecord<EncodeVoiceData>(state); }
void PlainLoop64MiB(benchmark::State& state) { ScrambleLargeRecord<PlainLoop>(state); }

BENCHMARK(EncodeVoiceData64MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainLoop64MiB)->Unit(benchmark::kMillisecond);

}  // namespace
