#include "media_store_walk.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace quendra::testing {
namespace {

// Two records: type 1 with L = 2 at 0, type 3 with L = 0 at 7.
const std::string kStore = Hex("01 02 00 00 00 41 00 03 00 00 00 00");

struct Case {
    const char* name;
    std::string store;
    std::string library, questions, cover, lab;
    std::vector<std::string> faults;
};

TEST(MediaOffsetFaults, NamesEachOffsetThatMissesARecordAndEachBrokenRecord) {
    const Case cases[] = {
        {"kept", kStore, "2\t0\t7\r\n4\t7\t0\r\n1\ta\x11" "7\x11\r\n", "6\t7\t\t\x11" "0\x11\t\t\t\r\n", "0", "7", {}},
        {"empty book", "", "", "", "", "", {}},
        {"offset inside a record", kStore, "2\t0\t3\r\n", "", "", "", {"ZhuKu.txt line 0: 3 names no record"}},
        {"offset past the end", kStore, "4\t12\t0\r\n", "", "", "", {"ZhuKu.txt line 0: 12 names no record"}},
        {"reference in a question", kStore, "", "\x11" "5\x11\r\n", "", "", {"Ti.txt: 5 names no record"}},
        {"unclosed reference", kStore, "1\t\x11" "0\r\n", "", "", "", {"ZhuKu.txt line 0: a media reference without its end"}},
        {"cover and lab", kStore, "", "", "1", "70", {"Fenmian.txt: 1 names no record", "ShiYan.dat: 70 names no record"}},
        {"two labs run together", kStore, "", "", "", "07", {"ShiYan.dat: \"07\" is not an offset"}},
        {"store ends in a head", kStore + "\x01", "", "", "", "", {"other.dat ends inside the head of a record at 12"}},
        {"record runs past the end", Hex("01 05 00 00 00 41"), "", "", "", "",
         {"the record at 0 runs past the end of other.dat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder all;
        WriteFile(all.path() / "other.dat", c.store);
        WriteFile(all.path() / "ZhuKu.txt", c.library);
        WriteFile(all.path() / "Ti.txt", c.questions);
        WriteFile(all.path() / "Fenmian.txt", c.cover);
        WriteFile(all.path() / "ShiYan.dat", c.lab);
        EXPECT_EQ(MediaOffsetFaultsIn(all.path()), c.faults);
    }
}

TEST(WalkMediaStore, GivesTheFirstByteOfEachRecord) {
    TempFolder all;
    WriteFile(all.path() / "other.dat", kStore);
    MediaStoreWalk walk = WalkMediaStore(all.path() / "other.dat");
    EXPECT_EQ(walk.recordStarts, (std::vector<std::uint64_t>{0, 7}));
    EXPECT_TRUE(walk.faults.empty());
}

}  // namespace
}  // namespace quendra::testing
