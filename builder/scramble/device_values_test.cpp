#include "device_values.h"

#include "test_support.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace quendra {
namespace {

// The device's side takes the table from docs/key-stream-table.hex; the two
// must never drift apart.
TEST(KeyStreamTable, EqualsTheHexDumpInTheDocs) {
    const char* sourceDir = std::getenv("QUENDRA_SOURCE_DIR");
    ASSERT_NE(sourceDir, nullptr);
    std::istringstream dump(testing::ReadFile(std::filesystem::path(sourceDir) / "docs" / "key-stream-table.hex"));
    std::string hex;
    for (std::string line; std::getline(dump, line);) hex += line;
    ASSERT_EQ(hex.size(), 2 * kKeyStreamTableSize);
    const KeyStreamTableBytes& table = KeyStreamTable();
    for (std::size_t i = 0; i < kKeyStreamTableSize; ++i) {
        ASSERT_EQ(table[i], std::stoul(hex.substr(2 * i, 2), nullptr, 16)) << "byte " << i;
    }
}

}  // namespace
}  // namespace quendra
