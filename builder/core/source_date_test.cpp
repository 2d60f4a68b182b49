#include "source_date.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quendra {
namespace {

class SourceDate : public ::testing::Test {
protected:
    ~SourceDate() override { unsetenv("SOURCE_DATE_EPOCH"); }
};

TEST_F(SourceDate, AWholeNumberOfSecondsInRangeIsTheBuildTime) {
    unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_EQ(SourceDateEpoch(), std::nullopt);
    EXPECT_EQ(SourceDateEpochProblem(), std::nullopt) << "the clock, as asked";
    struct Case {
        const char* value;
        std::optional<std::uint64_t> seconds;  // nothing: refused
    };
    const Case cases[] = {
        {"1700000000", 1700000000}, {"0", 0},          {"253402300799", kLastSourceDate},
        {"253402300800", {}},       {"1700000000.5", {}}, {"-1", {}},
        {"+5", {}},                 {" 5", {}},        {"5 ", {}},
        {"today", {}},              {"", {}},          {"99999999999999999999999", {}},
    };
    for (const Case& c : cases) {
        setenv("SOURCE_DATE_EPOCH", c.value, 1);
        EXPECT_EQ(SourceDateEpoch(), c.seconds) << c.value;
        std::optional<std::string> problem = SourceDateEpochProblem();
        EXPECT_EQ(problem.has_value(), !c.seconds.has_value()) << c.value;
        if (problem) {
            EXPECT_NE(problem->find(std::string("not \"") + c.value + "\""), std::string::npos) << *problem;
        }
    }
}

}  // namespace
}  // namespace quendra
