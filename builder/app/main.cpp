#include "command_line.h"
#include "run_dialog.h"
#include "signal_removal.h"
#include "steps.h"

#include <cstdio>

namespace {

// Without a window the dialog cannot run: says why, with the usage.
int RefuseTheDialog(const std::string& why) {
    std::fprintf(stderr, "quendra: %s; name a step to run it without a window\n", why.c_str());
    std::fputs(quendra::UsageText().c_str(), stderr);
    return quendra::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    quendra::IgnoreFileSizeSignal();
    quendra::ConsoleUserInterface console;
    return quendra::RunCommandLine(
        {argv + 1, argv + argc}, console, [&](const std::string& packagePath, std::uint32_t entryOffset) {
            if (!quendra::DisplayAvailable()) {
                return RefuseTheDialog("no display for the dialog (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are "
                                       "unset)");
            }
            return quendra::RunDialog(argc, argv, quendra::Steps(), packagePath, entryOffset, RefuseTheDialog);
        });
}
