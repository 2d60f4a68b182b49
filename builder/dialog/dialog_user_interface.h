// The dialog's side of UserInterface: modal message boxes with one OK button
// and the application's override cursor.
#pragma once

#include "user_interface.h"

class QWidget;

namespace quendra {

class DialogUserInterface final : public UserInterface {
public:
    // The window that owns the message boxes; none until it exists.
    void SetOwner(QWidget* owner) { owner_ = owner; }

    void ShowMessage(std::string_view gbkText) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

private:
    QWidget* owner_ = nullptr;
    int waitDepth_ = 0;
};

}  // namespace quendra
