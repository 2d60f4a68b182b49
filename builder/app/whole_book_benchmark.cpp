// The whole build of a book with 2 GB of media: `quendra all` on the sample
// book whose largest media are replaced by big generated files, next to
// copying that media three times (as the build does: into "other.dat", into
// "lib.bin" and into the package). Prints the times and the build's peak
// memory; the targets are within 1.5 times the copies and under 300 MB.
//
// Usage: whole_book_benchmark [SCRATCH_FOLDER]   (needs about 14 GB free)
#include "child_process.h"
#include "test_support.h"

#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quendra::testing::HostName;

constexpr std::size_t kBlock = 1 << 20;

double Seconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A file of `megabytes` MiB of random-looking bytes after the format's magic.
void WriteMedia(const fs::path& path, std::size_t megabytes, std::string_view magic) {
    std::vector<char> block(kBlock);
    std::mt19937_64 random(megabytes);
    for (char& byte : block) byte = static_cast<char>(random());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(magic.data(), static_cast<std::streamsize>(magic.size()));
    for (std::size_t i = 0; i < megabytes; ++i) out.write(block.data(), static_cast<std::streamsize>(kBlock));
}

// Copies in blocks, as the builder reads and writes media.
void CopyInBlocks(const fs::path& from, const fs::path& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    std::vector<char> block(kBlock);
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        out.write(block.data(), in.gcount());
    }
}

struct BigMedia {
    const char* gbkPath;  // below the book's folder
    std::size_t megabytes;
    std::string_view magic;
};

const BigMedia kBigMedia[] = {
    {"数学同步\\数轴\\数轴.avi", 800, "RIFF"},
    {"Flash\\动画一.swf", 500, "FWS"},
    {"课文\\第一课.mp3", 300, "ID3"},
    {"VX\\课件一.swf", 250, "FWS"},
    {"Orvande文档\\温度计.gif", 198, "GIF89a"},
};

fs::path BookFile(const fs::path& book, const char* gbkPath) {
    std::string host = HostName(gbkPath).string();
    for (char& c : host) c = c == '\\' ? '/' : c;
    return book / host;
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

    std::size_t mediaMegabytes = 0;
    for (const BigMedia& media : kBigMedia) {
        WriteMedia(BookFile(work / "book", media.gbkPath), media.megabytes, media.magic);
        mediaMegabytes += media.megabytes;
    }
    std::printf("book: the sample book with %zu MiB of media in %zu files\n", mediaMegabytes, std::size(kBigMedia));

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

    fs::path copies = scratch / "copies";
    fs::create_directories(copies);
    start = Seconds();
    for (int round = 0; round < 3; ++round) {
        for (const BigMedia& media : kBigMedia) {
            CopyInBlocks(BookFile(work / "book", media.gbkPath), copies / "copy");
        }
    }
    double copy = Seconds() - start;

    std::printf("whole build (quendra all): %.2f s, peak memory %.1f MB\n", build,
                static_cast<double>(children.ru_maxrss) / 1024.0);
    std::printf("copying the media three times: %.2f s\n", copy);
    std::printf("build / copies: %.2f (target at most 1.5); peak memory target under 300 MB\n", build / copy);
    fs::remove_all(scratch);
    return 0;
}
