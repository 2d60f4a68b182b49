// Shared by the tool's tests: a code built from counts, as the tool builds it
// from a file, and the Fibonacci counts that give the longest codes.
#pragma once

#include "huffman_code.h"

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quendra::pembra::testing {

struct BuiltCode {
    SymbolTable entries{};
    LengthStats stats{};
    int greatestLength = 0;
    std::string messages;  // what ComputeFirstCodes printed
};

// Byte value -> count; the code is assigned only when it fits kMaxCodeLength.
inline BuiltCode BuildFromCounts(const std::map<int, std::uint32_t>& counts) {
    BuiltCode built;
    for (const auto& [value, count] : counts) built.entries[value].count = count;
    BuildHuffmanTree(built.entries, static_cast<int>(counts.size()));
    std::ostringstream out;
    built.greatestLength = ComputeFirstCodes(built.entries, built.stats, out);
    built.messages = out.str();
    if (built.greatestLength <= kMaxCodeLength) AssignCanonicalCodes(built.entries, built.stats);
    return built;
}

// 1, 1, 2, 3, 5, ...: each count the sum of the two before it. n counts give
// a code whose greatest length is n - 1.
inline std::vector<std::uint32_t> FibonacciCounts(int n) {
    std::vector<std::uint32_t> counts;
    for (int i = 0; i < n; ++i) counts.push_back(i < 2 ? 1u : counts[i - 1] + counts[i - 2]);
    return counts;
}

inline std::map<int, std::uint32_t> CountsOfValues(const std::vector<std::uint32_t>& counts) {
    std::map<int, std::uint32_t> byValue;
    for (std::size_t i = 0; i < counts.size(); ++i) byValue[static_cast<int>(i)] = counts[i];
    return byValue;
}

}  // namespace quendra::pembra::testing
