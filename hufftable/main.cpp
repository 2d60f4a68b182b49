// pembra: counts the byte values of a file and writes their canonical Huffman
// code as a text table and a binary table. Progress and errors go to standard
// output; the exit status is 0 only when the run did all it was asked.
#include "huffman_code.h"
#include "huffman_tables.h"

#include <getopt.h>

#include <array>
#include <iostream>
#include <vector>

namespace {

constexpr int kFailure = 1;

constexpr const char* kHelpText =
    "usage: pembra inputfile hfmtextfile hfmbinfile\n"
    "       pembra --help | --version\n"
    "Counts the byte values of inputfile and writes their canonical Huffman code\n"
    "as a text table (hfmtextfile) and a binary table (hfmbinfile). Progress and\n"
    "errors go to standard output.\n"
    "\n"
    "  --help       show this text\n"
    "  --version    show the version\n"
    "\n"
    "Exit status: 0 when both tables were written or the input is empty (then no\n"
    "table is touched); 1 for wrong arguments, an input that cannot be opened for\n"
    "reading and writing or cannot be read, a code longer than 32 bits (no table\n"
    "is written) or a table that cannot be written.\n";

enum class Asked { kTables, kHelp, kVersion, kWrongArguments };

// Reads the options as Debian's programs take them ("--" ends them, after
// which a path may begin with '-'); the three paths go to `paths`.
// getopt_long's own messages are off: a wrong argument gets the tool's
// usage lines.
Asked ReadArguments(int argc, char** argv, std::vector<const char*>& paths) {
    enum : int { kHelpOption = 0x100, kVersionOption };
    constexpr std::array<option, 3> kOptions{{
        {"help", no_argument, nullptr, kHelpOption},
        {"version", no_argument, nullptr, kVersionOption},
        {nullptr, 0, nullptr, 0},
    }};
    opterr = 0;
    const int id = getopt_long(argc, argv, "", kOptions.data(), nullptr);
    if (id == kHelpOption) return Asked::kHelp;
    if (id == kVersionOption) return Asked::kVersion;
    if (id != -1) return Asked::kWrongArguments;
    paths.assign(argv + optind, argv + argc);
    return paths.size() == 3 ? Asked::kTables : Asked::kWrongArguments;
}

int WriteTables(const char* input, const char* textTable, const char* binTable, std::ostream& out) {
    using namespace quendra::pembra;
    SymbolTable entries{};
    const std::optional<int> presentCount = CountByteFrequencies(input, entries, out);
    if (!presentCount) return kFailure;
    if (*presentCount == 0) return 0;  // an empty input leaves earlier tables alone

    BuildHuffmanTree(entries, *presentCount);
    LengthStats stats{};
    const int greatestLength = ComputeFirstCodes(entries, stats, out);
    if (greatestLength > kMaxCodeLength) {
        out << "error: more than 32, no table written !\n";
        return kFailure;
    }
    AssignCanonicalCodes(entries, stats);

    const bool textWritten = WriteTextTable(textTable, entries, greatestLength, out);
    const bool binWritten = WriteBinTable(binTable, entries, stats, greatestLength, out);
    out << "complete!!\n";
    return textWritten && binWritten ? 0 : kFailure;
}

}  // namespace

int main(int argc, char** argv) {
    std::ostream& out = std::cout;
    std::vector<const char*> paths;
    const Asked asked = ReadArguments(argc, argv, paths);
    if (asked == Asked::kHelp) {
        out << kHelpText;
        return 0;
    }
    if (asked == Asked::kVersion) {
        out << "pembra " QUENDRA_VERSION "\n";
        return 0;
    }
    out << "working...\n";
    if (asked == Asked::kWrongArguments) {
        out << "paramer error !!\n" << "USAGE inputfile hfmtextfile hfmbinfile\n";
        return kFailure;
    }
    return WriteTables(paths[0], paths[1], paths[2], out);
}
