// Canonical Huffman code over the 256 byte values of one input file: counting,
// the tree, the code lengths and the canonical codes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>

namespace quendra::pembra {

inline constexpr int kSymbolCount = 256;
// Lengths beyond this have no LengthStat; such a code is refused.
inline constexpr int kMaxCodeLength = 32;
// The builder's encoder holds codes of at most this many bits.
inline constexpr int kEncoderCodeLimit = 24;

struct SymbolEntry {
    std::uint32_t count = 0;  // occurrences in the input; 0 means absent
    int leafIndex = 0;
    int codeLength = 0;       // in bits
    std::uint32_t code = 0;   // in the low codeLength bits
};
using SymbolTable = std::array<SymbolEntry, kSymbolCount>;  // indexed by byte value

struct LengthStat {
    int codeCount = 0;
    std::uint32_t firstCode = 0;
    int assigned = 0;  // codes of this length handed out so far
};
using LengthStats = std::array<LengthStat, kMaxCodeLength>;  // index L - 1 for length L

struct TreeNode {
    std::uint8_t value = 0;     // leaves only
    std::uint32_t weight = 0;
    int parent = 0;             // 0: none (node 0 is always a leaf)
    int left = 0;
    int right = 0;
};

struct NodePair {
    int first = 0;
    int second = 0;
};

// Counts every byte of the file at `path` (opened for reading and updating,
// so a read-only file is refused). Returns the number of present values, 0 for
// an empty file, nothing when the file cannot be opened or read to its end;
// the failure is reported on `out`.
std::optional<int> CountByteFrequencies(const std::string& path, SymbolTable& entries,
                                        std::ostream& out);

// Sets the leaf index and code length of each of the `presentCount` present
// values. A lone value gets the length 1, so that it still has a code.
void BuildHuffmanTree(SymbolTable& entries, int presentCount);

// The two lightest parentless nodes among nodes[0..last]; ties go to the lower
// index. Every table and compressed text depends on this choice.
NodePair SelectTwoSmallest(std::span<const TreeNode> nodes, int last);

// Fills `stats` and returns the greatest code length, reporting it on `out`.
// A greatest length over kMaxCodeLength leaves `stats` cleared: no code can
// be assigned then.
int ComputeFirstCodes(const SymbolTable& entries, LengthStats& stats, std::ostream& out);

// Hands out the codes of each length in ascending byte order from its first
// code. Needs the stats of ComputeFirstCodes and a greatest length of at most
// kMaxCodeLength.
void AssignCanonicalCodes(SymbolTable& entries, LengthStats& stats);

}  // namespace quendra::pembra
