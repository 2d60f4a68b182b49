// The menu tree of "Menu.txt" in the form the device reads:
//
// Menu.Ind: one table per level, the root table at offset 0, the others in
// depth-first order. A table of N entries: parent table offset (int32, -1
// for the root), N (u16), N flags (1 branch, 2 leaf), N title offsets into
// Menu.dat (int32), N child table offsets (branch) or values (leaf) (int32).
//
// Menu.dat: one title record per line of Menu.txt, in line order: L (u16),
// the title with each "~~~" that begins a character turned into a TAB
// (詞~~~ keeps its own '~'), 0x0A, the type byte, 0x00.
#pragma once

#include <string>
#include <string_view>

namespace quendra {

struct MenuTables {
    std::string index;   // Menu.Ind
    std::string titles;  // Menu.dat
    // Why the text cannot be stored in the tables; empty when it can.
    std::string refusal;
};

// Reads the complete lines of a menu text into the tables. Every line
// appears once in the tree, in its order, even where the levels do not
// step as they should: a branch without children gets a table without
// entries, a line more than one level below a branch is that branch's
// child, and a line below a leaf is the leaf's sibling. A line whose level
// is not one digit from 1 to 9 refuses the text. `displayName` names the
// text in a refusal.
MenuTables BuildMenuTables(std::string_view menuText, std::string_view displayName);

}  // namespace quendra
