// The whole build of a book with 2 GB of media: `quendra all` on the sample
// book whose largest media are replaced by big generated files, next to
// copying that media three times (as the build does: into "other.dat", into
// "lib.bin" and into the package). Prints the times and the build's peak
// memory; the targets are within 1.5 times the copies and under 300 MB.
//
// Usage: whole_book_benchmark [SCRATCH_FOLDER]   (needs about 14 GB free)
#include "benchmark_support.h"
#include "child_process.h"
#include "host_path.h"
#include "test_support.h"

#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quendra::benchmarks::kMiB;
using quendra::benchmarks::MediaFile;
using quendra::testing::HostName;

double Seconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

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

}  // namespace

int main(int argc, char** argv) {
    fs::path scratch = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "quendra-whole-book-benchmark";
    fs::remove_all(scratch);
    fs::path work = scratch / "work";
    fs::create_directories(work / "all");
    fs::copy(fs::path(QUENDRA_SOURCE_DIR) / "sample" / "book", work / "book", fs::copy_options::recursive);
    fs::copy_file(fs::path(QUENDRA_SOURCE_DIR) / "sample" / HostName("配置.txt"), work / HostName("配置.txt"));
    fs::copy_file(fs::path(QUENDRA_SOURCE_DIR) / "hufftable" / "hfm.bat", work / "hfm.bat");

    quendra::ConsoleUserInterface ui;
    const std::vector<MediaFile> media = BigMedia(work / "book");
    quendra::benchmarks::GenerateMedia(ui, media);
    std::printf("book: the sample book with %llu MiB of media in %zu files\n",
                static_cast<unsigned long long>(quendra::benchmarks::TotalSize(media) / kMiB), media.size());

    double start = Seconds();
    int status = quendra::RunAndWait({QUENDRA_EXECUTABLE,
                                      {"--sheet", "book/" + HostName("目录.xls").string(), "--cover",
                                       "book/" + HostName("封面.png").string(), "all"},
                                      work.string(),
                                      {"SOURCE_DATE_EPOCH=1700000000"}});
    double build = Seconds() - start;
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    if (status != 0) {
        std::fprintf(stderr, "quendra all ended with status %d\n", status);
        return 1;
    }

    const std::string copy = quendra::CorePath((scratch / "copy").string());
    start = Seconds();
    for (int round = 0; round < 3; ++round) quendra::benchmarks::CopyOnce(ui, media, copy);
    double copies = Seconds() - start;

    std::printf("whole build (quendra all): %.2f s, peak memory %.1f MB\n", build,
                static_cast<double>(children.ru_maxrss) / 1024.0);
    std::printf("copying the media three times: %.2f s\n", copies);
    std::printf("build / copies: %.2f (target at most 1.5); peak memory target under 300 MB\n", build / copies);
    fs::remove_all(scratch);
    return 0;
}
