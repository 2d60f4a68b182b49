#include "qt_test_support.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace quendra::testing {
namespace {

// Set up only when tests run, so that listing them needs no Qt platform.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Never a window on the developer's screen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char name_[13] = "dialog_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

NextWindow::NextWindow(Kind kind, std::function<void(QWidget&)> action) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this, kind, action = std::move(action)] {
        QWidget* window = kind == Kind::kModal ? QApplication::activeModalWidget() : QApplication::activePopupWidget();
        if (window == nullptr || !window->isVisible()) return;
        timer_.stop();
        handled_ = true;
        action(*window);
    });
    timer_.start();
}

}  // namespace quendra::testing
