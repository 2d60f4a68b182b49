#include "run_dialog.h"

#include "dialog_user_interface.h"
#include "file_chooser.h"
#include "main_dialog.h"

#include <QApplication>

#include <cstdlib>
#include <memory>
#include <vector>

namespace quendra {
namespace {

constexpr const char* kWindowSystemVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

// The variables that choose the window system and are set, as NAME=value.
std::string WindowSystemSettings() {
    std::string settings;
    for (const char* name : kWindowSystemVariables) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        settings += (settings.empty() ? "" : ", ") + std::string(name) + "=" + value;
    }
    return settings;
}

// While the application starts, the toolkit ends the process when it
// cannot reach the window system; its messages wait until it has started.
struct StartMessages {
    const DisplayFailure* cannotOpenDisplay = nullptr;
    QtMessageHandler previous = nullptr;
    struct Message {
        QtMsgType type;
        QString text;
    };
    std::vector<Message> held;
};
StartMessages g_start;

void HoldStartMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        std::_Exit((*g_start.cannotOpenDisplay)("the display cannot be opened (" + WindowSystemSettings() + ")"));
    }
    g_start.held.push_back({type, text});
}

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv, const DisplayFailure& cannotOpenDisplay) {
    g_start.cannotOpenDisplay = &cannotOpenDisplay;
    g_start.previous = qInstallMessageHandler(HoldStartMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(g_start.previous);
    for (const StartMessages::Message& message : g_start.held) g_start.previous(message.type, {}, message.text);
    g_start.held.clear();
    return application;
}

}  // namespace

bool DisplayAvailable() {
    for (const char* name : kWindowSystemVariables) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

int RunDialog(int& argc, char** argv, std::span<const StepInfo> steps, const std::string& packagePath,
              std::uint32_t entryOffset, const DisplayFailure& cannotOpenDisplay) {
    std::unique_ptr<QApplication> application = StartApplication(argc, argv, cannotOpenDisplay);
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
