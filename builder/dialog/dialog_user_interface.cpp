#include "dialog_user_interface.h"

#include "text_encoding.h"

#include <QApplication>
#include <QMessageBox>

namespace quendra {

void DialogUserInterface::ShowMessage(std::string_view gbkText) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(),
                    QString::fromStdString(GbkToUtf8(gbkText)), QMessageBox::Ok, owner_);
    // A path or a line of a book is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    // The editor reads and dismisses the box with the normal cursor; the
    // step's wait cursor comes back after it.
    bool waiting = waitDepth_ > 0;
    if (waiting) QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    if (waiting) QApplication::restoreOverrideCursor();
}

void DialogUserInterface::BeginWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++waitDepth_;
}

void DialogUserInterface::EndWaitCursor() {
    if (waitDepth_ == 0) return;
    --waitDepth_;
    QApplication::restoreOverrideCursor();
}

}  // namespace quendra
