// What the benchmarks share: media files generated block by block, a copy
// of them made once to compare with, the figures every run reports, and
// marked-up lessons to fill documents with text.
#pragma once

#include "block_source.h"
#include "file_routines.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendra::benchmarks {

inline constexpr std::uint64_t kMiB = 1u << 20;

struct MediaFile {
    std::string path;  // in the core's form
    std::uint64_t size;
};

inline std::uint64_t TotalSize(const std::vector<MediaFile>& media) {
    std::uint64_t total = 0;
    for (const MediaFile& file : media) total += file.size;
    return total;
}

// Pseudo-random bytes written a block at a time, so that generating the
// media does not raise the peak memory.
inline void GenerateMedia(UserInterface& ui, const std::vector<MediaFile>& media) {
    std::vector<char> block(kMediaBlockSize);
    std::uint32_t seed = 1;
    for (const MediaFile& file : media) {
        std::optional<OutputFile> out = CreateFileAt(ui, file.path);
        for (std::uint64_t written = 0; written < file.size; written += block.size()) {
            for (char& byte : block) byte = static_cast<char>((seed = seed * 1664525u + 1013904223u) >> 24);
            out->Write(block.data(), std::min<std::uint64_t>(block.size(), file.size - written));
        }
    }
}

// Every file read and appended to one output file, a block at a time.
inline void CopyOnce(UserInterface& ui, const std::vector<MediaFile>& media, std::string_view copyPath) {
    std::vector<char> block(kMediaBlockSize);
    std::optional<OutputFile> copy = CreateFileAt(ui, copyPath);
    for (const MediaFile& file : media) {
        std::optional<InputFile> in = OpenInputFile(ui, file.path);
        while (std::size_t count = in->Read(block)) copy->Write(block.data(), count);
    }
    static_cast<void>(copy->Close());  // a failure shows among the interface's messages
}

// A lesson as a marked-up document holds it: its title, `headings` free
// headings of five lines of text with a style tag, then after "练习"
// `questions` single-choice questions with a stem and an explanation of two
// such lines each. GBK, CR LF.
inline std::string MarkedUpLesson(int n, int headings, int questions) {
    constexpr std::string_view kLine =
        "直角三角形两直角边的平方和等于斜边的平方。"
        "<font b=True c=#ff0000 i=False sub=False sup=False>重点</font>\r\n";
    std::string text = "$$Orvande$$第" + std::to_string(n) + "课$$\r\n";
    for (int heading = 0; heading < headings; ++heading) {
        text += "##要点" + std::to_string(heading) + "##\r\n";
        for (int line = 0; line < 5; ++line) text += kLine;
    }
    if (questions > 0) text += "$$练习$$\r\n";
    for (int question = 0; question < questions; ++question) {
        text += "##题型##单选\r\n##题干##" + std::string(kLine) + std::string(kLine) + "##答案##A\r\n##解析##" +
                std::string(kLine) + std::string(kLine);
    }
    return text;
}

inline double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss counts KiB
}

// The media's bytes per second and the process's peak memory.
inline void Report(benchmark::State& run, const std::vector<MediaFile>& media) {
    run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations() * TotalSize(media)));
    run.counters["peak_MB"] = PeakMegabytes();
}

}  // namespace quendra::benchmarks
