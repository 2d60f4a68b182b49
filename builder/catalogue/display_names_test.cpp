#include "display_names.h"

#include "test_support.h"

#include <gtest/gtest.h>
#include <ostream>

namespace quendra {
namespace {

struct LookupCase {
    const char* what;
    std::string_view config;
    std::string_view expected;
};

void PrintTo(const LookupCase& lookupCase, std::ostream* out) { *out << lookupCase.what; }

class LookupDisplayNameTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LookupDisplayNameTest, FindsTheValueOfTheNamedLine) {
    EXPECT_EQ(LookupDisplayName(GetParam().config, "名师点拨"), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LookupDisplayNameTest,
    ::testing::Values(
        LookupCase{"Value", "配置\r\n名师点拨:名师指导\r\n", "名师指导"},
        LookupCase{"BlankBeforeColon", "配置\r\n名师点拨 :名师指导\r\n", "名师点拨"},
        LookupCase{"ValueHoldingColon", "配置\r\n名师点拨:名师:指导\r\n", "名师:指导"},
        LookupCase{"LastLineWithoutLineEnd", "配置\r\n语法练习:练习\r\n名师点拨:名师指导", "名师指导"},
        LookupCase{"LineFeedsAlone", "配置\n语法练习:练习\n名师点拨:名师指导\n", "名师指导"},
        LookupCase{"FirstLineNotRead", "名师点拨:名师指导\r\n语法练习:练习\r\n", "名师点拨"},
        LookupCase{"NoLineEndAtAll", "名师点拨:名师指导", "名师点拨"},
        LookupCase{"FirstMatchWins", "配置\r\n名师点拨:一\r\n名师点拨:二\r\n", "一"},
        LookupCase{"LineWithoutColonSkipped", "配置\r\n名师点拨\r\n名师点拨:二\r\n", "二"},
        LookupCase{"EmptyValue", "配置\r\n名师点拨:\r\n", ""},
        LookupCase{"LongerNameIsAnotherName", "配置\r\n名师点拨一:二\r\n", "名师点拨"}),
    [](const ::testing::TestParamInfo<LookupCase>& param) { return std::string(param.param.what); });

TEST(LoadDisplayNameConfig, ReadsTheWholeFileFromTheWorkingFolder) {
    testing::TempFolder folder;
    testing::RecordingUserInterface ui;
    LineState state(ui, folder.CorePath());
    EXPECT_FALSE(LoadDisplayNameConfig(state));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].starts_with("not open "));

    testing::WriteFile(folder.path() / testing::HostName("配置.txt"), "x\r\n实践探究:实验");
    EXPECT_TRUE(LoadDisplayNameConfig(state));
    EXPECT_EQ(LookupDisplayName(state.configText, "实践探究"), "实验");
}

}  // namespace
}  // namespace quendra
