#include "command_line.h"
#include "run_dialog.h"
#include "steps.h"

#include <cstdio>

int main(int argc, char** argv) {
    quendra::ConsoleUserInterface console;
    return quendra::RunCommandLine(
        {argv + 1, argv + argc}, console, [&](const std::string& packagePath, std::uint32_t entryOffset) {
            if (!quendra::DisplayAvailable()) {
                std::fputs("quendra: no display for the dialog (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are "
                           "unset); name a step to run it without a window\n",
                           stderr);
                std::fputs(quendra::UsageText().c_str(), stderr);
                return quendra::kExitUsage;
            }
            return quendra::RunDialog(argc, argv, quendra::Steps(), packagePath, entryOffset);
        });
}
