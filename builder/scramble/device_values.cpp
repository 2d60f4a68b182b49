#include "device_values.h"

namespace quendra {
namespace {

constexpr KeyStreamTableBytes GenerateKeyStreamTable() {
    KeyStreamTableBytes table{};
    std::uint32_t x = kKeyStreamTableSeed;
    for (std::uint8_t& byte : table) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        byte = static_cast<std::uint8_t>(x >> 24);
    }
    return table;
}

constexpr KeyStreamTableBytes kTable = GenerateKeyStreamTable();

constexpr bool KeyPositionsAreDistinctAndInsideTheBlock() {
    constexpr std::size_t kRandomBlockSize = 8192;
    std::array<bool, kRandomBlockSize> used{};
    for (std::size_t word = 0; word < 4; ++word) {
        for (std::size_t position : kSizePositions) {
            std::size_t at = position + word * kKeyStride;
            if (at >= kRandomBlockSize || used[at]) return false;
            used[at] = true;
        }
    }
    return true;
}
static_assert(KeyPositionsAreDistinctAndInsideTheBlock());
static_assert(kMixShift != 4 && kMixShift < 32);

}  // namespace

const KeyStreamTableBytes& KeyStreamTable() { return kTable; }

}  // namespace quendra
