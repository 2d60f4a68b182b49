#include "run_dialog.h"

#include "dialog_user_interface.h"
#include "file_chooser.h"
#include "main_dialog.h"

#include <QApplication>

#include <cstdlib>

namespace quendra {

bool DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

int RunDialog(int& argc, char** argv, std::span<const StepInfo> steps, const std::string& packagePath,
              std::uint32_t entryOffset) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Quendra");  // the title of every message box
    DialogUserInterface ui;
    AppState app(ui, CurrentWorkingFolder());
    app.packagePath = packagePath;
    app.entryOffset = entryOffset;
    QtFileChooser chooser;
    MainDialog dialog(steps, app, chooser);
    ui.SetOwner(&dialog);
    dialog.exec();
    return 0;
}

}  // namespace quendra
