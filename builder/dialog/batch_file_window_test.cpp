// "hfm.bat" as the editor meets it in the dialog: a window of its own with
// the output as it comes and the outcome at the end, the two steps that
// wait for it, and a dialog that does not close before it has ended.
#include "batch_file_window.h"

#include "encoder_table.h"
#include "file_chooser.h"
#include "main_dialog.h"
#include "qt_test_support.h"
#include "step_names.h"
#include "symbol_streams.h"
#include "test_support.h"
#include "working_folder_lock.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace quendra {
namespace {

namespace fs = std::filesystem;
using testing::RecordingUserInterface;
using testing::WorkingFolder;
using testing::WriteFile;

// Only a guard against a test that would hang: the batch files here end as
// soon as the test lets them.
constexpr int kPatienceMs = 60000;

class NoChooser final : public FileChooser {
public:
    QString ChooseFileToOpen(QWidget*, const QString&) override { return {}; }
};

// The real steps behind the two buttons that meet the batch file.
StepInfo RealStep(StepId id, StepOutcome (*run)(AppState&)) {
    const StepName name = NameOf(id);
    return {name.caption, name.asciiName, true, run};
}
const StepInfo kSteps[] = {RealStep(StepId::kSplit, OnSplitByteStreams),
                           RealStep(StepId::kTables, OnBuildEncoderTables)};

class BatchFileInTheDialog : public ::testing::Test {
protected:
    BatchFileInTheDialog() {
        WriteFile(folder.AllFile("ZhuKu1.txt"), "a\n\r\n");
        WriteFile(folder.AllFile("Ti1.txt"), "");
        dialog.show();
    }
    // A batch file that is still running when the dialog is gone would keep
    // the test waiting.
    ~BatchFileInTheDialog() override { LetItEnd(); }

    // A batch file that prints a line, runs until the test lets it end,
    // prints another and ends with `end`.
    void WriteBatchFile(const std::string& end) {
        fs::remove(folder.path() / "go");
        WriteFile(folder.path() / "hfm.bat", "echo making the tables\nwhile [ ! -e go ]; do sleep 0.01; done\n"
                                             "echo tables made\n" + end + "\n");
    }
    void LetItEnd() { WriteFile(folder.path() / "go", ""); }
    QString BatchFilePath() const { return QString::fromStdString((folder.path() / "hfm.bat").string()); }

    void Click(const char* caption) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == caption) button->click();
        }
    }
    QList<BatchFileWindow*> Windows() const { return dialog.findChildren<BatchFileWindow*>(); }
    static QString Output(const BatchFileWindow& window) {
        return window.findChild<QPlainTextEdit*>()->toPlainText();
    }
    static QString Outcome(const BatchFileWindow& window) { return window.findChild<QLabel*>()->text(); }
    static QPushButton& CloseButton(const BatchFileWindow& window) { return *window.findChild<QPushButton*>(); }

    WorkingFolder folder;
    RecordingUserInterface ui;
    AppState app{ui, folder.CorePath()};
    NoChooser chooser;
    MainDialog dialog{kSteps, app, chooser};
};

TEST_F(BatchFileInTheDialog, ItsWindowShowsTheOutputAsItComesAndHowItEnded) {
    const struct {
        const char* end;
        const char* outcome;
    } cases[] = {
        {"exit 0", " has finished"},
        {"exit 3", " failed: it ended with exit status 3"},
        {"kill -9 $$", " failed: it was ended by signal 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        WriteBatchFile(c.end);
        Click("分解单双字节");
        ASSERT_EQ(Windows().size(), 1);
        BatchFileWindow& window = *Windows()[0];
        EXPECT_TRUE(window.isWindow());
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(window.isModal()) << "the dialog goes on meanwhile";
        EXPECT_EQ(window.windowTitle(), BatchFilePath());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Output(window) == "making the tables"; }, kPatienceMs));
        EXPECT_EQ(Outcome(window), BatchFilePath() + " is making the code tables…");
        EXPECT_FALSE(CloseButton(window).isEnabled());
        window.close();
        EXPECT_TRUE(window.isVisible()) << "it stays while the batch file runs";

        LetItEnd();
        window.WaitForEnd();
        EXPECT_EQ(Output(window), "making the tables\ntables made");
        EXPECT_EQ(Outcome(window), BatchFilePath() + c.outcome);
        EXPECT_TRUE(ui.messages.empty()) << "the window tells the outcome";
        ASSERT_TRUE(CloseButton(window).isEnabled());
        CloseButton(window).click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Windows().empty(); }, kPatienceMs)) << "the editor closed it";
    }
}

// What the batch file started (the table tool) ends with it, also when its
// shell is killed: nothing writes the tables after the window said "failed".
// Meanwhile it holds the dialog's lock on the working folder.
TEST_F(BatchFileInTheDialog, WhatItStartedEndsWithIt) {
    WriteFile(folder.path() / "hfm.bat",
              "for open in /proc/$$/fd/*; do readlink $open; done > open.txt\n"
              "echo $$ > group.tmp && mv group.tmp group.txt\n"
              "(i=0; while [ ! -e go ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done) &\n"
              "echo making the tables\nwait\n");
    Click("分解单双字节");
    ASSERT_EQ(Windows().size(), 1);
    BatchFileWindow& window = *Windows()[0];
    ASSERT_TRUE(QTest::qWaitFor([&] { return Output(window) == "making the tables"; }, kPatienceMs));
    pid_t group = 0;
    std::ifstream(folder.path() / "group.txt") >> group;
    ASSERT_GT(group, 0);
    std::string open = testing::ReadFile(folder.path() / "open.txt");
    EXPECT_NE(open.find(folder.path().string() + "\n"), std::string::npos) << open;
    ASSERT_EQ(kill(group, SIGKILL), 0);
    window.WaitForEnd();
    EXPECT_EQ(Outcome(window), BatchFilePath() + " failed: it was ended by signal 9");
    EXPECT_TRUE(testing::Eventually([&] { return !testing::ProcessGroupLives(group); }));
    kill(-group, SIGKILL);  // should the test fail, nothing of it stays
}

// The batch file keeps the working folder's lock until it and what it
// started have ended, so that a dialog killed outright (its descriptor
// closed) lets no other run into the folder meanwhile.
TEST_F(BatchFileInTheDialog, ItKeepsTheLockOfADialogThatIsGone) {
    WorkingFolder other;
    WriteFile(other.path() / "hfm.bat", "while [ ! -e go ]; do sleep 0.01; done\n");
    auto lock = std::make_unique<WorkingFolderLock>(other.CorePath());
    ASSERT_EQ(lock->Take(), FileLock::Outcome::kTaken);
    ChildCommand command{"/bin/sh", {"hfm.bat"}, other.path().string()};
    command.endsWithItsGroup = true;
    command.keptDescriptor = lock->Descriptor();
    auto* window = new BatchFileWindow(&dialog);
    ASSERT_TRUE(window->Start(command));
    lock.reset();
    WorkingFolderLock next(other.CorePath());
    EXPECT_EQ(next.Take(), FileLock::Outcome::kHeldElsewhere);
    WriteFile(other.path() / "go", "");
    window->WaitForEnd();
    EXPECT_TRUE(testing::Eventually([&] { return next.Take() == FileLock::Outcome::kTaken; }));
}

TEST_F(BatchFileInTheDialog, SplitAndTablesRefuseWhileItRuns) {
    WriteBatchFile("exit 0");
    Click("分解单双字节");
    Click("分解单双字节");
    Click("获取双解压表");
    const std::string refusal = "the code tables are still being made by \"" + BatchFilePath().toStdString() +
                                "\"; wait until its window says that it has ended";
    EXPECT_EQ(ui.messages, std::vector<std::string>(2, refusal));
    ASSERT_EQ(Windows().size(), 1) << "no second run on the same tables";

    LetItEnd();
    Windows()[0]->WaitForEnd();
    ui.messages.clear();
    Click("获取双解压表");
    EXPECT_EQ(std::ranges::count(ui.messages, refusal), 0);
    EXPECT_EQ(ui.messages.back(), "Get Hfm Code Tab OK");
}

TEST_F(BatchFileInTheDialog, ClosingTheDialogWaitsForItsEnd) {
    WriteBatchFile("exit 0");
    Click("分解单双字节");
    ASSERT_EQ(Windows().size(), 1);
    BatchFileWindow& window = *Windows()[0];
    bool dialogShownWhileWaiting = true;
    bool windowShownWhileWaiting = false;
    QTimer::singleShot(0, [&] {
        dialogShownWhileWaiting = dialog.isVisible();
        windowShownWhileWaiting = window.isVisible();
        LetItEnd();
    });

    dialog.reject();

    EXPECT_FALSE(window.Running());
    EXPECT_EQ(Outcome(window), BatchFilePath() + " has finished");
    EXPECT_FALSE(dialogShownWhileWaiting);
    EXPECT_TRUE(windowShownWhileWaiting);
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace quendra
