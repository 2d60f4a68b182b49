#include "app_state.h"

#include <gtest/gtest.h>

namespace quendra {
namespace {

TEST(SpreadsheetFolder, IsThePathUpToItsLastBackslash) {
    EXPECT_EQ(SpreadsheetFolder("\\home\\book\\目录.xls"), "\\home\\book");
    EXPECT_EQ(SpreadsheetFolder("目录.xls"), "目录.xls");  // typed without a backslash
    EXPECT_EQ(SpreadsheetFolder(""), "");
    // 乗 ends in the byte 0x5C, which is not a separator.
    EXPECT_EQ(SpreadsheetFolder("\\book\\乗.xls"), "\\book");
    EXPECT_EQ(SpreadsheetFolder("乗.xls"), "乗.xls");
}

}  // namespace
}  // namespace quendra
