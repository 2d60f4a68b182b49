// One run of "hfm.bat" in a window of its own: the batch file's output as
// it comes, then how it ended. The editor closes it once it has ended.
#pragma once

#include "child_process.h"
#include "signal_removal.h"

#include <QProcess>
#include <QWidget>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quendra {

class BatchFileWindow : public QWidget {
    Q_OBJECT

public:
    // A window of its own that belongs to `owner`.
    explicit BatchFileWindow(QWidget* owner);
    ~BatchFileWindow() override;

    // Shows the window and starts the command in it, set up in the child
    // as RunToEnd sets it up; false when the command cannot start (the
    // window then says so too). A command that ends with its group has
    // its group ended as it ends, or as a signal ends this process.
    bool Start(const ChildCommand& command);
    bool Running() const { return process_.state() != QProcess::NotRunning; }
    // Returns once the batch file has ended; the window goes on showing its
    // output meanwhile.
    void WaitForEnd();

signals:
    void Ended();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowOutput();
    void ShowLine(const QByteArray& line);
    void ShowEnd(int exitCode, QProcess::ExitStatus status);

    // Ends what the batch file started and left running.
    void EndGroup();

    QProcess process_;
    pid_t group_ = 0;  // the process group to end, while there is one
    std::optional<GroupEndedOnSignal> groupEnded_;
    QByteArray unfinishedLine_;
    QPlainTextEdit* output_;
    QLabel* outcome_;
    QPushButton* closeButton_;
};

}  // namespace quendra
