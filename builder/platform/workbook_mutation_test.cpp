// Thousands of deterministic mutations of the committed workbooks, each
// read whole: under the sanitizer build a read outside a buffer, an
// overflow or a leak fails the test. The libFuzzer target does the same
// with inputs of its own choosing.
#include <gtest/gtest.h>

#include "test_support.h"
#include "workbook_test_files.h"

#include <cstdlib>
#include <ostream>
#include <random>

namespace quendra {
namespace {

using namespace quendra::testing;

std::string TestDataBytes(const char* name) {
    const char* source = std::getenv("QUENDRA_SOURCE_DIR");
    return ReadFile(std::filesystem::path(source ? source : ".") / "builder/platform/testdata" / name);
}

class Mutator {
public:
    explicit Mutator(uint32_t seed) : random_(seed) {}

    // One to four edits: bit flips, interesting values, cuts and moved
    // ranges, all at random places.
    std::string Mutate(std::string bytes) {
        for (uint32_t edits = 1 + Below(4); edits > 0 && !bytes.empty(); --edits) Edit(bytes);
        return bytes;
    }

private:
    uint32_t Below(size_t bound) { return static_cast<uint32_t>(random_() % bound); }

    void Edit(std::string& bytes) {
        static constexpr uint32_t kInteresting[] = {0,          1,      0x7F,   0x80,       0xFF,      0x100,
                                                    0x7FFF,     0x8000, 0xFFFF, 0x2020,     0xFFFFFFFA, 0xFFFFFFFE,
                                                    0xFFFFFFFF, 0x7FFFFFFF};
        size_t at = Below(bytes.size());
        switch (Below(10)) {
            case 0:
            case 1:
            case 2:
            case 3:
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << Below(8)));
                break;
            case 4:
            case 5:
            case 6: {
                uint32_t value = kInteresting[Below(std::size(kInteresting))];
                for (size_t i = 0; i < 1 + Below(4) && at + i < bytes.size(); ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
                break;
            }
            case 7:
                bytes.resize(at);
                break;
            case 8:
                bytes.erase(at, Below(64));
                break;
            default:
                bytes.insert(at, bytes.substr(Below(bytes.size()), Below(64)));
                break;
        }
    }

    std::mt19937 random_;
};

struct MutationCase {
    const char* file;
    bool streamOnly;  // mutate the workbook stream and wrap it anew, or the whole file
    uint32_t seed;
    int count;
};

void PrintTo(const MutationCase& test, std::ostream* out) {
    *out << test.file << (test.streamOnly ? " stream" : " file") << " seed " << test.seed;
}

class WorkbookMutationTest : public ::testing::TestWithParam<MutationCase> {};

TEST_P(WorkbookMutationTest, ReadsEveryMutationWithoutFault) {
    const MutationCase& test = GetParam();
    std::string original = TestDataBytes(test.file);
    if (test.streamOnly) original = WorkbookStreamOf(original);
    Mutator mutator(test.seed);
    size_t filled = 0;
    for (int i = 0; i < test.count; ++i) filled += ReadWholeWorkbook(mutator.Mutate(original));
    // Most mutations leave most cells readable.
    EXPECT_GT(filled, 0u);
}

INSTANTIATE_TEST_SUITE_P(CommittedWorkbooks, WorkbookMutationTest,
                         ::testing::Values(MutationCase{"xlwt_cells.xls", false, 1, 1500},
                                           MutationCase{"xlwt_cells.xls", true, 2, 750},
                                           MutationCase{"cached_results.xls", false, 3, 1500},
                                           MutationCase{"cached_results.xls", true, 4, 750},
                                           MutationCase{"protected_rc4.xls", true, 5, 750},
                                           MutationCase{"protected_cryptoapi.xls", false, 6, 300}));

}  // namespace
}  // namespace quendra
