#include "huffman_code.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace quendra::pembra {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

constexpr std::size_t kReadBlockSize = 64 * 1024;

}  // namespace

std::optional<int> CountByteFrequencies(const std::string& path, SymbolTable& entries,
                                        std::ostream& out) {
    // "rb+" on purpose: an input that the tool may not write is refused.
    std::unique_ptr<std::FILE, FileCloser> input(std::fopen(path.c_str(), "rb+"));
    if (!input) {
        out << "cannot open " << path << " \n";
        return std::nullopt;
    }
    for (SymbolEntry& entry : entries) entry.count = 0;

    std::vector<unsigned char> block(kReadBlockSize);
    std::size_t got = 0;
    while ((got = std::fread(block.data(), 1, block.size(), input.get())) > 0) {
        for (std::size_t i = 0; i < got; ++i) ++entries[block[i]].count;
    }
    // Tables from a partial count would not match the input.
    if (std::ferror(input.get())) {
        out << "cannot read " << path << " \n";
        return std::nullopt;
    }

    int present = 0;
    for (const SymbolEntry& entry : entries) present += entry.count != 0 ? 1 : 0;
    return present;
}

}  // namespace quendra::pembra
