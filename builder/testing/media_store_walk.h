// "other.dat" walked record by record, for tests: from offset 0 each record
// is its type byte, its 32-bit length L and L bytes, and the last one ends
// exactly at the store's end. Every media offset that the texts of "all"
// name must be the first byte of one of these records: the numbers of the
// kind-2 and kind-4 lines of "ZhuKu.txt", the media references (0x11, the
// offset, 0x11) in "ZhuKu.txt" and "Ti.txt", and the offsets in
// "Fenmian.txt" and "ShiYan.dat".
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quendra::testing {

struct MediaStoreWalk {
    std::vector<std::uint64_t> recordStarts;  // in store order
    std::vector<std::string> faults;          // empty when the records are whole
};

// Reads only the heads of the records, so a store of any size can be walked.
MediaStoreWalk WalkMediaStore(const std::filesystem::path& store);

// What breaks the rule in the folder's files, one line each; empty when the
// store is whole records and every offset names one. A text that is not
// there counts as empty.
std::vector<std::string> MediaOffsetFaultsIn(const std::filesystem::path& allFolder);

}  // namespace quendra::testing
