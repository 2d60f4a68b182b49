// "hfm.bat" as the editor meets it in the dialog: a window of its own with
// the output as it comes and the outcome at the end, the steps that wait
// for it, and a dialog whose closing leaves that window to the editor.
#include "batch_file_window.h"

#include "compressed_library.h"
#include "encoder_table.h"
#include "file_chooser.h"
#include "library_merge.h"
#include "main_dialog.h"
#include "package_file.h"
#include "qt_test_support.h"
#include "step_names.h"
#include "symbol_streams.h"
#include "test_support.h"
#include "working_folder_lock.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QPointer>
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
using testing::ReadFile;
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

// The real steps behind the buttons that meet the batch file: the split
// that starts it and each step that reads its tables or what they make.
StepInfo RealStep(StepId id, StepOutcome (*run)(AppState&)) {
    const StepName name = NameOf(id);
    return {name.caption, name.asciiName, true, run};
}
const StepInfo kSteps[] = {RealStep(StepId::kSplit, OnSplitByteStreams),
                           RealStep(StepId::kTables, OnBuildEncoderTables),
                           RealStep(StepId::kCompressQuestions, OnCompressQuestions),
                           RealStep(StepId::kCompressMain, OnCompressMain),
                           RealStep(StepId::kMerge, OnMergeLibrary),
                           RealStep(StepId::kPackage, OnAddFileHeader)};
const char* const kStepsAfterTheTables[] = {"获取双解压表", "压缩题库", "压缩主库", "合总库", "加文件头"};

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

// A step pressed meanwhile would take the earlier build's tables, or what
// was made of them, and say that it went well.
TEST_F(BatchFileInTheDialog, EveryStepOnItsTablesRefusesWhileItRuns) {
    for (const char* earlier : {"hfmbyte.txt", "hfmword.txt", "Ti.zip", "main.zip", "lib.bin"}) {
        WriteFile(folder.AllFile(earlier), "an earlier build's");
    }
    WriteBatchFile("exit 0");
    Click("分解单双字节");
    Click("分解单双字节");
    for (const char* caption : kStepsAfterTheTables) Click(caption);
    const std::string refusal = "the code tables are still being made by \"" + BatchFilePath().toStdString() +
                                "\"; wait until its window says that it has ended";
    EXPECT_EQ(ui.messages, std::vector<std::string>(6, refusal));
    ASSERT_EQ(Windows().size(), 1) << "no second run on the same tables";
    EXPECT_FALSE(fs::exists(folder.AllFile("hfmbyte.txt"))) << "the split removed the earlier encoder tables";
    EXPECT_FALSE(fs::exists(folder.AllFile("hfmword.txt")));
    EXPECT_EQ(ReadFile(folder.AllFile("lib.bin")), "an earlier build's") << "nothing was touched";
    EXPECT_EQ(ui.Failures(), 0);

    LetItEnd();
    Windows()[0]->WaitForEnd();
    ui.messages.clear();
    Click("获取双解压表");
    EXPECT_EQ(std::ranges::count(ui.messages, refusal), 0);
    EXPECT_EQ(ui.messages.back(), "Get Hfm Code Tab OK");
}

// Closing the dialog hides it; the batch file's window stays, tells how it
// ended, and the dialog's closing returns once the editor has closed it.
TEST_F(BatchFileInTheDialog, ClosingTheDialogLeavesItsWindowUntilTheEditorClosesIt) {
    WriteBatchFile("exit 3");
    Click("分解单双字节");
    ASSERT_EQ(Windows().size(), 1);
    QPointer<BatchFileWindow> window = Windows()[0];
    bool dialogShownWhileWaiting = true;
    QTimer::singleShot(0, [&] {
        dialogShownWhileWaiting = dialog.isVisible();
        LetItEnd();
    });
    // The editor, a while after the batch file's end, reads the outcome and
    // closes the window.
    bool shownAfterItsEnd = false;
    QString outcomeAfterItsEnd;
    QTimer editor;
    QObject::connect(&editor, &QTimer::timeout, [&] {
        if (window.isNull() || window->Running()) return;
        editor.stop();
        QTest::qWait(100);
        shownAfterItsEnd = window->isVisible();
        outcomeAfterItsEnd = Outcome(*window);
        CloseButton(*window).click();
    });
    editor.start(10);

    dialog.reject();

    EXPECT_FALSE(dialogShownWhileWaiting);
    EXPECT_TRUE(shownAfterItsEnd);
    EXPECT_EQ(outcomeAfterItsEnd, BatchFilePath() + " failed: it ended with exit status 3");
    EXPECT_TRUE(window.isNull()) << "the editor closed it";
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace quendra
