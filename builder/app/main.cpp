#include "command_line.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        // The dialog is not part of this build; the command line is.
        std::fputs(quendra::UsageText().c_str(), stderr);
        return quendra::kExitUsage;
    }
    quendra::ConsoleUserInterface console;
    return quendra::RunCommandLine({argv + 1, argv + argc}, console);
}
