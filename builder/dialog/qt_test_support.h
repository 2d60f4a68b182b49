// What the dialog's tests share: one QApplication on the offscreen platform
// for the whole test program, and answers to the windows that a click opens.
#pragma once

#include <QTimer>

#include <functional>

class QWidget;

namespace quendra::testing {

// Acts on the next modal window (a message box, the About box) or popup
// menu from inside its own event loop, as the editor would.
class NextWindow {
public:
    enum class Kind { kModal, kPopup };
    NextWindow(Kind kind, std::function<void(QWidget&)> action);
    bool handled() const { return handled_; }

private:
    QTimer timer_;
    bool handled_ = false;
};

}  // namespace quendra::testing
