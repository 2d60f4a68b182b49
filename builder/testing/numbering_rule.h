// The numbering rule on the texts of a book, for tests: leaf k of "Menu.txt"
// (its k-th line with a value, from 0) has the value k and names line k of
// "ZhuKu.txt", whose kind is the one its menu type asks for; the numbers of
// the kind-3 lines, read in order, are the lines of "Ti.txt" once each, from
// 0 up. Every text is made of whole lines; a menu line has its four fields
// and a question line its seven.
// The device reads the level of a menu line as one digit, 1 to 9. (How far
// one level steps from the next is the menu tables' concern: they place
// every line once, whatever its step.)
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quendra::testing {

// What breaks the rule, one line each; empty when the texts keep it.
std::vector<std::string> NumberingRuleFaults(std::string_view menu, std::string_view library,
                                             std::string_view questions);

// The same on "Menu.txt", "ZhuKu.txt" and "Ti.txt" in the folder.
std::vector<std::string> NumberingRuleFaultsIn(const std::filesystem::path& allFolder);

}  // namespace quendra::testing
