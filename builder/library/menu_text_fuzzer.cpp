// libFuzzer target of the menu tables: any "Menu.txt" gives tables whose
// every offset lies inside them, with one entry per complete line, or a
// message that refuses the text.
#include "menu_tables.h"
#include "menu_tables_reader.h"
#include "text_fields.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view menuText(reinterpret_cast<const char*>(data), size);
    quendra::MenuTables tables = quendra::BuildMenuTables(menuText, "Menu.txt");
    if (!tables.refusal.empty()) return 0;
    quendra::testing::MenuReading reading = quendra::testing::ReadMenuTables(tables.index, tables.titles);
    if (!reading.fault.empty() || reading.nodes.size() != quendra::CompleteLines(menuText).size()) std::abort();
    return 0;
}
