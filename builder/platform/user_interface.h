// How the steps talk to the editor: the dialog shows message boxes, the
// command line prints. Texts are GBK, as everywhere in the core.
#pragma once

#include <string_view>

namespace quendra {

class UserInterface {
public:
    virtual ~UserInterface() = default;
    // Shows the message and returns once the editor has taken note of it.
    virtual void ShowMessage(std::string_view gbkText) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

    // A file could not be read or written: shows the message and counts the
    // failure. The dialog goes on as the step says; the command line counts
    // a step with a failure as ended early.
    void ReportFileFailure(std::string_view gbkText) { CountFailure(gbkText); }
    // Something the book names was left out of the package, cut or stopped
    // (rows, a paragraph, a line without code, a folder): counted like a
    // file failure, so that no cut book is called a success.
    void ReportLeftOut(std::string_view gbkText) { CountFailure(gbkText); }
    int Failures() const { return failures_; }

private:
    void CountFailure(std::string_view gbkText) {
        ++failures_;
        ShowMessage(gbkText);
    }

    int failures_ = 0;
};

// Prints each message as one UTF-8 line on standard error and goes on.
class ConsoleUserInterface final : public UserInterface {
public:
    void ShowMessage(std::string_view gbkText) override;
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
};

// Holds the wait cursor for a scope, so that every way out of a step ends it.
class WaitCursor {
public:
    explicit WaitCursor(UserInterface& ui) : ui_(&ui) { ui_->BeginWaitCursor(); }
    ~WaitCursor() { End(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // Ends it early, before a message that closes the step.
    void End() {
        if (ui_ != nullptr) ui_->EndWaitCursor();
        ui_ = nullptr;
    }

private:
    UserInterface* ui_;
};

}  // namespace quendra
