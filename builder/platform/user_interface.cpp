#include "user_interface.h"

#include "text_encoding.h"

#include <cstdio>
#include <string>

namespace quendra {

void ConsoleUserInterface::ShowMessage(std::string_view gbkText) {
    std::string line = GbkToUtf8(gbkText);
    // A message is one line; line breaks inside it would split it.
    for (char& c : line) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace quendra
