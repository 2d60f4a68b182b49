#include "numbering_rule.h"

#include <gtest/gtest.h>

namespace quendra::testing {
namespace {

struct Case {
    const char* name;
    std::string_view menu, library, questions;
    std::vector<std::string> faults;
};

// A text page, a question set with two questions, a branch and an empty set.
constexpr std::string_view kMenu =
    "1\t第一章\t0\t\r\n"
    "2\t课文\t@\t0\r\n"
    "2\t精选同步训练\tp\t1\r\n"
    "2\t试卷~~~100~~~90\t\x90\t\r\n"
    "3\t\tp\t2\r\n";
constexpr std::string_view kLibrary = "1\t正文\r\n3\t0\t1\r\n3\r\n";
constexpr std::string_view kQuestions = "6\t\t\t题一\t\t\t\r\n45\t\t\t题二\tA\t\t\r\n";

TEST(NumberingRuleFaults, NamesEachWayTheTextsFallOutOfStep) {
    const Case cases[] = {
        {"kept", kMenu, kLibrary, kQuestions, {}},
        {"empty book", "", "", "", {}},
        {"leaf value off by one",
         "1\t课文\t@\t1\r\n",
         "1\t正文\r\n",
         "",
         {"Menu.txt line 0: leaf 0 has the value 1"}},
        {"library line without leaf", "1\t课文\t@\t0\r\n", "1\ta\r\n1\tb\r\n", "", {"1 leaves but 2 library lines"}},
        {"library line of another kind",
         "1\t课文\t@\t0\r\n",
         "3\r\n",
         "",
         {"ZhuKu.txt line 0 is of kind \"3\", its leaf asks for 1"}},
        {"question numbered twice",
         "1\tp\tp\t0\r\n",
         "3\t0\t0\r\n",
         "6\t\t\t题\t\t\t\r\n",
         {"the question lines number 0 0 but Ti.txt has 1 lines"}},
        {"question not numbered", "", "", "6\t\t\t题\t\t\t\r\n", {"the question lines number but Ti.txt has 1 lines"}},
        {"branch with a value", "1\t第一章\t0\t3\r\n", "", "", {"Menu.txt line 0: a branch with a value"}},
        {"line cut short",
         "1\t第一章",
         "",
         "6\t题\r\n",
         {"Menu.txt ends inside a line", "Ti.txt line 0 does not have seven fields",
          "the question lines number but Ti.txt has 1 lines"}},
        {"open line before the next", "1\t第一章2\t课文\t@\t0\r\n", "1\tx\r\n", "",
         {"Menu.txt line 0: not level, title, type byte and value", "0 leaves but 1 library lines"}},
        {"childless branches, then back up two levels",
         "1\t甲\t0\t\r\n2\t乙\tP\t\r\n3\t丙\t0\t\r\n1\t丁\t@\t0\r\n1\t戊\t0\t\r\n",
         "1\tx\r\n",
         "",
         {}},
        {"level not one digit 1 to 9",
         "0\t甲\t@\t0\r\n10\t乙\t@\t1\r\n\t丙\t0\t\r\n1\t丁\t0\t\r\n",
         "1\tx\r\n1\ty\r\n",
         "",
         {"Menu.txt line 0: level \"0\" is not one digit 1 to 9",
          "Menu.txt line 1: level \"10\" is not one digit 1 to 9",
          "Menu.txt line 2: level \"\" is not one digit 1 to 9"}},
        {"levels that step by more than one", "3\t中考题\tp\t0\r\n5\t第一节\td\t1\r\n1\t甲\t0\t\r\n", "3\r\n3\r\n",
         "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberingRuleFaults(c.menu, c.library, c.questions), c.faults) << c.name;
    }
}

}  // namespace
}  // namespace quendra::testing
