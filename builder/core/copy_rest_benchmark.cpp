// Copying a 2 GiB file as the merge and the package copy their parts: by
// the kernel, and through a block in memory; the whole file to the start of
// the copy, and as the package does it, from byte 32 of the file to byte 96
// of the copy (parts lie at any byte in the library, not at the start of a
// block of the file system). The four take turns. The file is read once
// beforehand, so that all start from the page cache; before every copy the
// earlier copy is removed and `sync` writes everything out. Each time is
// given as the copy ends and after a `sync` that follows it. A first round
// is not counted: the first writes to a disk that a virtual machine has not
// written yet are far slower.
//
// Usage: copy_rest_benchmark [SCRATCH_FOLDER]   (needs about 6 GB free)
#include "file_routines.h"
#include "host_path.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quendra::CopyMethod;

constexpr std::uint64_t kFileBytes = std::uint64_t{2} << 30;
constexpr int kRounds = 5;

double Seconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void Generate(quendra::UserInterface& ui, const std::string& path) {
    std::vector<char> block(std::size_t{1} << 20);
    std::uint32_t seed = 1;
    std::optional<quendra::OutputFile> out = quendra::CreateFileAt(ui, path);
    for (std::uint64_t written = 0; written < kFileBytes; written += block.size()) {
        for (char& byte : block) byte = static_cast<char>((seed = seed * 1664525u + 1013904223u) >> 24);
        out->Write(block.data(), block.size());
    }
}

// Where the copy starts in the file and in the copy.
struct Layout {
    const char* name;
    std::size_t fileOffset;
    std::size_t copyOffset;
};
constexpr Layout kLayouts[] = {{"whole file", 0, 0}, {"as the package", 32, 96}};

struct Kind {
    CopyMethod method;
    Layout layout;
    const char* Name() const { return method == CopyMethod::kKernelWhereItCan ? "kernel" : "through memory"; }
};

bool Copy(quendra::UserInterface& ui, const std::string& from, const std::string& to, const Kind& kind) {
    std::optional<quendra::InputFile> in = quendra::OpenInputFile(ui, from);
    std::optional<quendra::OutputFile> out = quendra::CreateFileAt(ui, to);
    if (!in || !out) return false;
    std::string head(kind.layout.fileOffset, '\0');
    in->Read(head);
    out->Write(std::string(kind.layout.copyOffset, '\0'));
    return quendra::CopyRest(*in, *out, kind.method) && out->Close();
}

struct Figures {
    std::vector<double> seconds;
    std::vector<double> withSync;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path scratch = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "quendra-copy-rest-benchmark";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const std::string source = quendra::CorePath((scratch / "source").string());
    const std::string copy = quendra::CorePath((scratch / "copy").string());
    quendra::ConsoleUserInterface ui;
    Generate(ui, source);
    std::vector<Kind> kinds;
    for (const Layout& layout : kLayouts) {
        for (CopyMethod method : {CopyMethod::kKernelWhereItCan, CopyMethod::kThroughMemory}) {
            kinds.push_back({method, layout});
        }
    }
    if (!Copy(ui, source, "\\dev\\null", kinds.back())) return 1;

    std::vector<Figures> figures(kinds.size());
    std::printf("%-8s %-16s %-16s %10s %14s\n", "round", "method", "layout", "copy (s)", "with sync (s)");
    for (int round = 0; round <= kRounds; ++round) {
        for (std::size_t turn = 0; turn < kinds.size(); ++turn) {
            std::size_t k = (turn + static_cast<std::size_t>(round)) % kinds.size();
            fs::remove(scratch / "copy");
            sync();
            double start = Seconds();
            if (!Copy(ui, source, copy, kinds[k])) return 1;
            double seconds = Seconds() - start;
            sync();
            double withSync = Seconds() - start;
            std::printf("%-8s %-16s %-16s %10.2f %14.2f\n", round == 0 ? "warm-up" : std::to_string(round).c_str(),
                        kinds[k].Name(), kinds[k].layout.name, seconds, withSync);
            std::fflush(stdout);
            if (round == 0) continue;
            figures[k].seconds.push_back(seconds);
            figures[k].withSync.push_back(withSync);
        }
    }
    std::printf("medians of %d rounds, 2 GiB:\n", kRounds);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        std::printf("  %-16s %-16s %.2f s, with sync %.2f s\n", kinds[k].Name(), kinds[k].layout.name,
                    Median(figures[k].seconds), Median(figures[k].withSync));
    }
    fs::remove_all(scratch);
    return 0;
}
