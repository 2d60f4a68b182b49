#include "dialog_user_interface.h"

#include "qt_test_support.h"
#include "text_encoding.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <optional>

namespace quendra {
namespace {

using testing::NextWindow;

// The cursor the application shows over its windows: an override, if any.
std::optional<Qt::CursorShape> OverrideShape() {
    const QCursor* cursor = QApplication::overrideCursor();
    if (cursor == nullptr) return std::nullopt;
    return cursor->shape();
}

struct SeenBox {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QList<QAbstractButton*>::size_type buttons = 0;
    bool okButton = false;
    bool modal = false;
    std::optional<Qt::CursorShape> cursor;
};

// Shows the message and dismisses it with its OK button, noting what the
// editor saw meanwhile.
SeenBox ShowAndDismiss(DialogUserInterface& ui, std::string_view gbkText) {
    SeenBox seen;
    NextWindow next(NextWindow::Kind::kModal, [&seen](QWidget& window) {
        auto& box = dynamic_cast<QMessageBox&>(window);
        seen = {box.text(), box.textFormat(), box.buttons().size(), box.button(QMessageBox::Ok) != nullptr,
                box.isModal(), OverrideShape()};
        box.button(QMessageBox::Ok)->click();
    });
    ui.ShowMessage(gbkText);
    EXPECT_TRUE(next.handled());
    return seen;
}

TEST(DialogUserInterface, MessageIsAModalBoxWithItsPlainTextAndOneOkButton) {
    DialogUserInterface ui;
    SeenBox seen = ShowAndDismiss(ui, Utf8ToGbk("<b>打开文件失败!</b>"));
    EXPECT_EQ(seen.text, QString("<b>打开文件失败!</b>"));
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_TRUE(seen.okButton);
    EXPECT_TRUE(seen.modal);
}

TEST(DialogUserInterface, BoxShowsTheNormalCursorAndTheWaitCursorComesBackAfterIt) {
    DialogUserInterface ui;
    EXPECT_EQ(ShowAndDismiss(ui, "OK").cursor, std::nullopt) << "no wait cursor, no override";

    ui.BeginWaitCursor();
    EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
    EXPECT_EQ(ShowAndDismiss(ui, "OK").cursor, Qt::ArrowCursor);
    EXPECT_EQ(OverrideShape(), Qt::WaitCursor);

    // A nested stretch keeps the wait cursor until the outer one ends.
    ui.BeginWaitCursor();
    ui.EndWaitCursor();
    EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
    ui.EndWaitCursor();
    EXPECT_EQ(OverrideShape(), std::nullopt);

    // One end too many does not take away a cursor that is not the step's.
    QApplication::setOverrideCursor(Qt::CrossCursor);
    ui.EndWaitCursor();
    EXPECT_EQ(OverrideShape(), Qt::CrossCursor);
    QApplication::restoreOverrideCursor();
}

}  // namespace
}  // namespace quendra
