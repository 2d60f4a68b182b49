#include "batch_file_window.h"

#include "text_encoding.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace quendra {
namespace {

QProcessEnvironment EnvironmentFor(const ChildCommand& command) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const std::string& variable : command.environment) {
        std::size_t equals = variable.find('=');
        environment.insert(QString::fromStdString(variable.substr(0, equals)),
                           QString::fromStdString(variable.substr(equals + 1)));
    }
    return environment;
}

QString HowItEnded(int exitCode, QProcess::ExitStatus status) {
    // On a crash the process's exit code is the signal that ended it.
    if (status == QProcess::CrashExit) return QString("failed: it was ended by signal %1").arg(exitCode);
    if (exitCode != 0) return QString("failed: it ended with exit status %1").arg(exitCode);
    return "has finished";
}

}  // namespace

BatchFileWindow::BatchFileWindow(QWidget* owner)
    : QWidget(owner, Qt::Window),
      output_(new QPlainTextEdit(this)),
      outcome_(new QLabel(this)),
      closeButton_(new QPushButton("关闭", this)) {
    setObjectName("batchFileWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    output_->setReadOnly(true);
    output_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    outcome_->setTextFormat(Qt::PlainText);
    closeButton_->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(output_);
    layout->addWidget(outcome_);
    layout->addWidget(closeButton_, 0, Qt::AlignRight);
    resize(560, 320);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    // Progress and errors both belong in the window, in the order they come.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardInputFile(QProcess::nullDevice());
    connect(&process_, &QProcess::readyReadStandardOutput, this, &BatchFileWindow::ShowOutput);
    connect(&process_, &QProcess::finished, this, &BatchFileWindow::ShowEnd);
}

bool BatchFileWindow::Start(const ChildCommand& command) {
    // The batch file is the shell's last argument, a name in the working folder.
    QString batchFile = QString::fromStdString(
        (std::filesystem::path(command.workingFolder) / (command.args.empty() ? "" : command.args.back())).string());
    setWindowTitle(batchFile);
    outcome_->setText(batchFile + " is making the code tables…");
    show();
    process_.setWorkingDirectory(QString::fromStdString(command.workingFolder));
    process_.setProcessEnvironment(EnvironmentFor(command));
    process_.setChildProcessModifier([command] { SetUpForkedChild(command); });
    QStringList args;
    for (const std::string& arg : command.args) args << QString::fromStdString(arg);
    process_.start(QString::fromStdString(command.program), args);
    if (process_.waitForStarted()) {
        if (command.endsWithItsGroup) {
            group_ = static_cast<pid_t>(process_.processId());
            groupEnded_.emplace(group_);
        }
        return true;
    }
    outcome_->setText(batchFile + " could not be run: " + process_.errorString());
    closeButton_->setEnabled(true);
    return false;
}

BatchFileWindow::~BatchFileWindow() { EndGroup(); }

void BatchFileWindow::EndGroup() {
    if (group_ > 0) quendra::EndGroup(group_);
    group_ = 0;
    groupEnded_.reset();
}

void BatchFileWindow::WaitForEnd() {
    if (!Running()) return;
    QEventLoop loop;
    connect(this, &BatchFileWindow::Ended, &loop, &QEventLoop::quit);
    loop.exec();
}

void BatchFileWindow::closeEvent(QCloseEvent* event) {
    // Closing a running batch file's window would hide that its tables are
    // still being made.
    if (Running()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void BatchFileWindow::ShowOutput() {
    unfinishedLine_ += process_.readAllStandardOutput();
    qsizetype end;
    while ((end = unfinishedLine_.indexOf('\n')) >= 0) {
        ShowLine(unfinishedLine_.left(end));
        unfinishedLine_.remove(0, end + 1);
    }
}

// A whole line at a time, so that no character is split; the table tool
// prints the paths it was given, which may be GBK.
void BatchFileWindow::ShowLine(const QByteArray& line) {
    std::string_view bytes(line.constData(), static_cast<std::size_t>(line.size()));
    if (bytes.ends_with('\r')) bytes.remove_suffix(1);
    output_->appendPlainText(QString::fromStdString(IsUtf8(bytes) ? std::string(bytes) : GbkToUtf8(bytes)));
}

void BatchFileWindow::ShowEnd(int exitCode, QProcess::ExitStatus status) {
    // Before the outcome is shown: nothing of the batch file writes after it.
    EndGroup();
    ShowOutput();
    if (!unfinishedLine_.isEmpty()) ShowLine(unfinishedLine_);
    unfinishedLine_.clear();
    outcome_->setText(windowTitle() + " " + HowItEnded(exitCode, status));
    closeButton_->setEnabled(true);
    emit Ended();
}

}  // namespace quendra
