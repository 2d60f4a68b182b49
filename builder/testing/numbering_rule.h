// The numbering rule on the texts of a book, for tests: leaf k of "Menu.txt"
// (its k-th line with a value, from 0) has the value k and names line k of
// "ZhuKu.txt", whose kind is the one its menu type asks for; the numbers of
// the kind-3 lines, read in order, are the lines of "Ti.txt" once each, from
// 0 up. Every text is made of whole lines; a menu line has its four fields
// and a question line its seven.
//
// The levels of "Menu.txt" build the device's menu tree: each is one digit,
// 1 to 9. A branch's children are the lines that follow it one level deeper
// and a leaf has none, so the line after a branch stands at most one level
// deeper than the branch, and the line after a leaf no deeper than the leaf.
// The first line may stand at any level: tests check parts of a menu, and
// the device's root table takes whatever comes first.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quendra::testing {

enum class LevelSteps {
    kTree,  // the levels step as the tree above says
    // Only one digit each: for any text whatever, as a document's keywords
    // place its lines at their own levels, whatever stands before them.
    kAny,
};

// What breaks the rule, one line each; empty when the texts keep it.
std::vector<std::string> NumberingRuleFaults(std::string_view menu, std::string_view library,
                                             std::string_view questions, LevelSteps steps = LevelSteps::kTree);

// The same on "Menu.txt", "ZhuKu.txt" and "Ti.txt" in the folder.
std::vector<std::string> NumberingRuleFaultsIn(const std::filesystem::path& allFolder,
                                               LevelSteps steps = LevelSteps::kTree);

}  // namespace quendra::testing
