#include "huffman_code.h"

#include <vector>

namespace quendra::pembra {
namespace {

// Starts at the first parentless node other than `skip` and moves only to a
// strictly lighter one, so of equally light nodes the lowest index wins.
int LightestParentless(std::span<const TreeNode> nodes, int last, int skip) {
    int lightest = -1;
    for (int i = 0; i <= last; ++i) {
        if (nodes[i].parent != 0 || i == skip) continue;
        if (lightest < 0 || nodes[i].weight < nodes[lightest].weight) lightest = i;
    }
    return lightest;
}

int StepsToRoot(const std::vector<TreeNode>& nodes, int leaf) {
    int steps = 0;
    for (int node = leaf; nodes[node].parent != 0; node = nodes[node].parent) ++steps;
    return steps;
}

}  // namespace

NodePair SelectTwoSmallest(std::span<const TreeNode> nodes, int last) {
    const int first = LightestParentless(nodes, last, -1);
    return {first, LightestParentless(nodes, last, first)};
}

void BuildHuffmanTree(SymbolTable& entries, int presentCount) {
    if (presentCount < 1) return;
    std::vector<TreeNode> nodes(2 * static_cast<std::size_t>(presentCount));
    int leaf = 0;
    for (int value = 0; value < kSymbolCount; ++value) {
        if (entries[value].count == 0) continue;
        nodes[leaf].value = static_cast<std::uint8_t>(value);
        nodes[leaf].weight = entries[value].count;
        entries[value].leafIndex = leaf++;
    }
    for (int j = presentCount; j <= 2 * presentCount - 2; ++j) {
        const NodePair pick = SelectTwoSmallest(nodes, j - 1);
        nodes[j].left = pick.first;
        nodes[j].right = pick.second;
        nodes[j].weight = nodes[pick.first].weight + nodes[pick.second].weight;
        nodes[pick.first].parent = j;
        nodes[pick.second].parent = j;
    }
    for (SymbolEntry& entry : entries) {
        if (entry.count == 0) continue;
        // A lone value is the root itself; one bit still has to encode it.
        entry.codeLength = presentCount == 1 ? 1 : StepsToRoot(nodes, entry.leafIndex);
    }
}

int ComputeFirstCodes(const SymbolTable& entries, LengthStats& stats, std::ostream& out) {
    stats = {};
    int greatest = 0;
    for (const SymbolEntry& entry : entries) {
        if (entry.count != 0 && entry.codeLength > greatest) greatest = entry.codeLength;
    }
    if (greatest <= kMaxCodeLength) {
        for (const SymbolEntry& entry : entries) {
            if (entry.count != 0) ++stats[entry.codeLength - 1].codeCount;
        }
        // first(L) is the ceiling of half of first(L+1) + count(L+1), so the
        // codes of the greatest length start at 0.
        for (int length = greatest - 1; length >= 1; --length) {
            const LengthStat& longer = stats[length];
            const std::uint64_t sum = std::uint64_t{longer.firstCode} + static_cast<std::uint64_t>(longer.codeCount);
            stats[length - 1].firstCode = static_cast<std::uint32_t>((sum + 1) / 2);
        }
    }
    out << "the max length of hfm code is " << greatest << " !\n";
    if (greatest > kEncoderCodeLimit) out << "error: more than 24 !\n";
    return greatest;
}

void AssignCanonicalCodes(SymbolTable& entries, LengthStats& stats) {
    for (SymbolEntry& entry : entries) {
        if (entry.count == 0) continue;
        LengthStat& stat = stats[entry.codeLength - 1];
        entry.code = stat.firstCode + static_cast<std::uint32_t>(stat.assigned++);
    }
}

}  // namespace quendra::pembra
