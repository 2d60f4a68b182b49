// pembra: counts the byte values of a file and writes their canonical Huffman
// code as a text table and a binary table. Progress and errors go to standard
// output; the exit status is 0 only when the run did all it was asked.
#include "huffman_code.h"
#include "huffman_tables.h"

#include <iostream>

namespace {

constexpr int kFailure = 1;

}  // namespace

int main(int argc, char** argv) {
    using namespace quendra::pembra;
    std::ostream& out = std::cout;
    out << "working...\n";
    if (argc != 4) {
        out << "paramer error !!\n" << "USAGE inputfile hfmtextfile hfmbinfile\n";
        return kFailure;
    }
    SymbolTable entries{};
    const std::optional<int> presentCount = CountByteFrequencies(argv[1], entries, out);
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

    const bool textWritten = WriteTextTable(argv[2], entries, greatestLength, out);
    const bool binWritten = WriteBinTable(argv[3], entries, stats, greatestLength, out);
    out << "complete!!\n";
    return textWritten && binWritten ? 0 : kFailure;
}
