#include "main_dialog.h"

#include "file_chooser.h"
#include "flock_stand_in.h"
#include "host_path.h"
#include "qt_test_support.h"
#include "test_support.h"
#include "text_encoding.h"
#include "working_folder_lock.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <numeric>
#include <utility>

namespace quendra {
namespace {

using testing::NextWindow;
using testing::RecordingUserInterface;
using testing::TempFolder;
using testing::WorkingFolder;
using testing::WriteFile;

// Every step button in the editor's order, then the hidden one.
const std::array<QString, 14> kCaptions = {
    "Excel转文本", "Word转文本", "词汇文件处理", "格式化文本", "格式化主库和题库", "分解单双字节", "获取双解压表",
    "还原主库",    "压缩题库",   "压缩主库",     "生成目录结构库", "合总库",      "加文件头",     "test",
};

// What a stand-in step saw of the application state when it ran.
struct StepRun {
    QString caption;
    std::string sheetPath;
    std::string coverPath;
    std::uint8_t aidType;
    std::uint8_t schoolStage;
    bool batchFileWindows;
};
std::vector<StepRun> g_runs;

template <std::size_t I>
StepOutcome RecordRun(AppState& app) {
    g_runs.push_back({kCaptions[I], app.sheetPath, app.coverPath, app.aidType, app.schoolStage,
                      app.batchFileWindows != nullptr});
    return StepOutcome::kCompleted;
}

// A stand-in step table with the given captions (indexes into kCaptions).
class StandInSteps {
public:
    explicit StandInSteps(const std::vector<std::size_t>& indexes) {
        constexpr auto runs = []<std::size_t... I>(std::index_sequence<I...>) {
            return std::array{&RecordRun<I>...};
        }(std::make_index_sequence<kCaptions.size()>());
        for (std::size_t index : indexes) {
            const std::string& caption = gbkCaptions_.emplace_back(Utf8ToGbk(kCaptions[index].toStdString()));
            steps_.push_back({caption, "stand-in", true, runs[index]});
        }
    }
    StandInSteps(const StandInSteps&) = delete;
    StandInSteps& operator=(const StandInSteps&) = delete;
    std::span<const StepInfo> steps() const { return steps_; }

private:
    std::deque<std::string> gbkCaptions_;  // stays where it is as it grows
    std::vector<StepInfo> steps_;
};

class StandInChooser final : public FileChooser {
public:
    QString ChooseFileToOpen(QWidget*, const QString& filter) override {
        filters.push_back(filter);
        return answer;
    }
    QString answer;
    std::vector<QString> filters;
};

// Clicks the middle of a radio button's caption, as the editor does.
void ClickCaption(QRadioButton& radio) {
    QTest::mouseClick(&radio, Qt::LeftButton, {}, QPoint(radio.sizeHint().width() / 2, radio.height() / 2));
}

// A step for every caption.
std::vector<std::size_t> EveryStep() {
    std::vector<std::size_t> indexes(kCaptions.size());
    std::iota(indexes.begin(), indexes.end(), 0);
    return indexes;
}

// The dialog's button with `caption`; a missing one fails the test.
QPushButton& ButtonOf(QWidget& dialog, const QString& caption) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == caption) return *button;
    }
    throw std::runtime_error("no button " + caption.toStdString());
}

class MainDialogTest : public ::testing::Test {
protected:
    explicit MainDialogTest(const std::vector<std::size_t>& stepIndexes = EveryStep())
        : steps_(stepIndexes), app_(ui_, "C:\\work"), dialog_(steps_.steps(), app_, chooser_) {
        g_runs.clear();
        dialog_.show();
    }

    QPushButton& Button(const QString& caption) { return ButtonOf(dialog_, caption); }
    QRadioButton& Radio(const QString& caption) {
        for (QRadioButton* radio : dialog_.findChildren<QRadioButton*>()) {
            if (radio->text() == caption) return *radio;
        }
        throw std::runtime_error("no radio button " + caption.toStdString());
    }
    QLineEdit& Field(const char* name) { return *dialog_.findChild<QLineEdit*>(name); }
    QPushButton& Browse(const char* name) { return *dialog_.findChild<QPushButton*>(name); }

    StandInSteps steps_;
    RecordingUserInterface ui_;
    AppState app_;
    StandInChooser chooser_;
    MainDialog dialog_;
};

TEST_F(MainDialogTest, StartsWithItsCaptionEmptyFieldsAndTheDefaultSettings) {
    EXPECT_EQ(dialog_.windowTitle(), "Lanmere");
    EXPECT_TRUE(Field("sheetPath").text().isEmpty());
    EXPECT_TRUE(Field("coverPath").text().isEmpty());
    EXPECT_EQ(app_.aidType, kAidGuide);
    EXPECT_EQ(app_.schoolStage, kStageJunior);
    for (QRadioButton* radio : dialog_.findChildren<QRadioButton*>()) {
        EXPECT_EQ(radio->isChecked(), radio->text() == "教辅" || radio->text() == "初中") << radio->text().toStdString();
    }
}

TEST(MainDialogStart, SettingsLeftByAnEarlierDialogDoNotCarryOver) {
    RecordingUserInterface ui;
    AppState app(ui, "C:\\work");
    app.aidType = kAidPaper;
    app.schoolStage = kStageOther;
    StandInChooser chooser;
    MainDialog dialog({}, app, chooser);
    EXPECT_EQ(app.aidType, kAidGuide);
    EXPECT_EQ(app.schoolStage, kStageJunior);
}

TEST_F(MainDialogTest, ClickingARadioButtonSetsItsSettingAndNothingElse) {
    struct Case {
        QString caption;
        std::uint8_t aidType;
        std::uint8_t schoolStage;
    };
    const Case cases[] = {
        {"其它学段", kAidGuide, kStageOther}, {"试卷", kAidPaper, kStageOther}, {"学龄前", kAidPaper, kStagePreschool},
        {"高中", kAidPaper, kStageSenior},    {"全学段", kAidPaper, kStageAll}, {"教辅", kAidGuide, kStageAll},
        {"小学", kAidGuide, kStagePrimary},   {"中学", kAidGuide, kStageSecondary}, {"初中", kAidGuide, kStageJunior},
    };
    for (const Case& c : cases) {
        QRadioButton& radio = Radio(c.caption);
        ClickCaption(radio);
        EXPECT_TRUE(radio.isChecked()) << c.caption.toStdString();
        EXPECT_EQ(app_.aidType, c.aidType) << c.caption.toStdString();
        EXPECT_EQ(app_.schoolStage, c.schoolStage) << c.caption.toStdString();
    }
    // The two groups choose apart.
    EXPECT_TRUE(Radio("教辅").isChecked());
    EXPECT_TRUE(Radio("初中").isChecked());
    EXPECT_TRUE(g_runs.empty());
}

TEST_F(MainDialogTest, EveryEnabledStepButtonRunsItsStepWithTheFieldsAndSettings) {
    Field("sheetPath").setText("/书/数学.xls");
    Field("coverPath").setText("/书/封面.png");
    ClickCaption(Radio("试卷"));
    ClickCaption(Radio("其它学段"));

    std::vector<QString> clicked;
    for (const QString& caption : kCaptions) {
        QPushButton& button = Button(caption);
        if (!button.isEnabled() || !button.isVisible()) continue;
        QTest::mouseClick(&button, Qt::LeftButton);
        clicked.push_back(caption);
    }
    std::vector<QString> expected(kCaptions.begin(), kCaptions.end() - 1);  // all but the hidden one
    expected.erase(expected.begin() + 1);                                    // and the disabled one
    EXPECT_EQ(clicked, expected);
    ASSERT_EQ(g_runs.size(), expected.size());
    for (std::size_t i = 0; i < g_runs.size(); ++i) {
        const StepRun& run = g_runs[i];
        EXPECT_EQ(run.caption, expected[i]);
        EXPECT_EQ(run.sheetPath, Utf8ToGbk("\\书\\数学.xls"));
        EXPECT_EQ(run.coverPath, Utf8ToGbk("\\书\\封面.png"));
        EXPECT_EQ(run.aidType, kAidPaper);
        EXPECT_EQ(run.schoolStage, kStageOther);
        EXPECT_TRUE(run.batchFileWindows) << "the dialog runs the batch file in a window and goes on";
    }
}

TEST_F(MainDialogTest, AStepReadsTheFieldsAsTheyStandWhenItStarts) {
    Button("Excel转文本").click();
    Field("sheetPath").setText("目录.xls");
    Button("Excel转文本").click();
    ASSERT_EQ(g_runs.size(), 2u);
    EXPECT_EQ(g_runs[0].sheetPath, "");
    EXPECT_EQ(g_runs[1].sheetPath, Utf8ToGbk("目录.xls"));
}

TEST_F(MainDialogTest, WordButtonIsDisabledAndTheTestButtonHiddenYetWired) {
    EXPECT_FALSE(Button("Word转文本").isEnabled()) << "even though its step exists";
    EXPECT_TRUE(Button("Word转文本").isVisible());
    QPushButton& test = Button("test");
    EXPECT_FALSE(test.isVisible());
    EXPECT_TRUE(test.isEnabled());
    test.click();
    ASSERT_EQ(g_runs.size(), 1u);
    EXPECT_EQ(g_runs[0].caption, "test");
}

TEST(MainDialogLock, TheDialogHoldsItsWorkingFolderWhileItIsOpen) {
    WorkingFolder folder;
    RecordingUserInterface ui;
    AppState app(ui, folder.CorePath());
    StandInSteps steps({0});
    StandInChooser chooser;
    g_runs.clear();
    auto otherRun = std::make_unique<WorkingFolderLock>(folder.CorePath());
    {
        MainDialog dialog(steps.steps(), app, chooser);
        EXPECT_EQ(otherRun->Take(), FileLock::Outcome::kHeldElsewhere);
    }
    ASSERT_EQ(otherRun->Take(), FileLock::Outcome::kTaken) << "the closed dialog let it go";

    MainDialog dialog(steps.steps(), app, chooser);
    QPushButton* step = &ButtonOf(dialog, "Excel转文本");
    step->click();
    EXPECT_TRUE(g_runs.empty());
    EXPECT_EQ(ui.messages, std::vector<std::string>{"another run of quendra is using the working folder " +
                                                    DisplayPath(folder.CorePath()) + "; try again when it has ended"});
    otherRun.reset();
    step->click();
    EXPECT_EQ(g_runs.size(), 1u);
    EXPECT_EQ(WorkingFolderLock(folder.CorePath()).Take(), FileLock::Outcome::kHeldElsewhere);
}

// Where no lock can be had at all, each step runs; the first says once
// that the folder is not locked.
TEST(MainDialogLock, AFolderThatCannotBeLockedIsSaidOnceAndEveryStepRuns) {
    WorkingFolder folder;
    RecordingUserInterface ui;
    AppState app(ui, folder.CorePath());
    StandInSteps steps({0});
    StandInChooser chooser;
    g_runs.clear();
    testing::StandInFlock noLocks(testing::FlockFailure::kNoLocks);
    MainDialog dialog(steps.steps(), app, chooser);
    QPushButton* step = &ButtonOf(dialog, "Excel转文本");
    step->click();
    step->click();
    EXPECT_EQ(g_runs.size(), 2u);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find("is not locked"), std::string::npos) << ui.messages[0];
}

// The editor may make "all" while the dialog is open; no other run may
// take the folder meanwhile.
TEST(MainDialogLock, TheDialogHoldsItsWorkingFolderAlsoBeforeAllExists) {
    TempFolder folder;
    RecordingUserInterface ui;
    AppState app(ui, folder.CorePath());
    StandInChooser chooser;
    MainDialog dialog({}, app, chooser);
    EXPECT_EQ(WorkingFolderLock(folder.CorePath()).Take(), FileLock::Outcome::kHeldElsewhere);
}

class PartialStepTable : public MainDialogTest {
protected:
    PartialStepTable() : MainDialogTest({12, 0}) {}
};

TEST_F(PartialStepTable, ButtonsFindTheirStepsByCaptionAndTheOthersAreDisabled) {
    for (const QString& caption : kCaptions) {
        bool hasStep = caption == "Excel转文本" || caption == "加文件头";
        EXPECT_EQ(Button(caption).isEnabled(), hasStep) << caption.toStdString();
    }
    Button("加文件头").click();
    Button("Excel转文本").click();
    ASSERT_EQ(g_runs.size(), 2u);
    EXPECT_EQ(g_runs[0].caption, "加文件头");
    EXPECT_EQ(g_runs[1].caption, "Excel转文本");
}

TEST_F(MainDialogTest, StepButtonsStandInThreeColumnsTopToBottomInTheEditorsOrder) {
    std::vector<QPushButton*> buttons;
    for (const QString& caption : kCaptions) {
        if (caption != "test") buttons.push_back(&Button(caption));
    }
    std::vector<QPushButton*> byColumn = buttons;
    std::ranges::sort(byColumn, [](QPushButton* a, QPushButton* b) {
        return std::pair(a->x(), a->y()) < std::pair(b->x(), b->y());
    });
    EXPECT_EQ(byColumn, buttons);
    std::vector<int> columns;
    for (QPushButton* button : buttons) columns.push_back(button->x());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    EXPECT_EQ(columns.size(), 3u);
}

// The width a control needs to show its whole caption.
int WidthNeeded(const QWidget& widget) {
    if (qobject_cast<const QLabel*>(&widget) || qobject_cast<const QRadioButton*>(&widget)) {
        return widget.sizeHint().width();
    }
    if (auto* button = qobject_cast<const QPushButton*>(&widget)) {
        return widget.fontMetrics().horizontalAdvance(button->text()) + 8;  // and its frame
    }
    if (auto* box = qobject_cast<const QGroupBox*>(&widget)) {
        return widget.fontMetrics().horizontalAdvance(box->title()) + 16;  // and the frame before it
    }
    return 0;
}

TEST_F(MainDialogTest, NoCaptionIsCutOffAndEveryControlLiesInsideTheDialog) {
    QList<QWidget*> widgets = dialog_.findChildren<QWidget*>();
    ASSERT_GE(widgets.size(), 30);
    for (QWidget* widget : widgets) {
        QRect inDialog(widget->mapTo(&dialog_, QPoint(0, 0)), widget->size());
        std::string name = widget->metaObject()->className();
        EXPECT_TRUE(dialog_.rect().contains(inDialog)) << name;
        EXPECT_GE(widget->width(), WidthNeeded(*widget)) << name;
        if (qobject_cast<QRadioButton*>(widget)) {
            EXPECT_GE(widget->height(), widget->sizeHint().height());
        }
    }
}

TEST_F(MainDialogTest, BrowseTakesOnlyAFileThatCanBeOpenedForReading) {
    TempFolder folder;
    std::string readable = (folder.path() / "目录.xls").string();
    WriteFile(readable, "bytes");
    std::string missing = (folder.path() / "无.xls").string();
    struct Case {
        const char* browse;
        const char* field;
        QString filter;
    };
    const Case fields[] = {{"sheetBrowse", "sheetPath", "*.xls (*.xls);;All Files (*)"},
                           {"coverBrowse", "coverPath", "*.png (*.png);;All Files (*)"}};
    for (const Case& c : fields) {
        Field(c.field).setText("as typed");
        for (const std::string& unusable : {std::string(), missing, folder.path().string()}) {
            chooser_.answer = QString::fromStdString(unusable);
            Browse(c.browse).click();
            EXPECT_EQ(Field(c.field).text(), "as typed") << c.field << " after choosing '" << unusable << "'";
        }
        chooser_.answer = QString::fromStdString(readable);
        Browse(c.browse).click();
        EXPECT_EQ(Field(c.field).text(), QString::fromStdString(readable));
        EXPECT_EQ(chooser_.filters.back(), c.filter);
    }
    EXPECT_TRUE(ui_.messages.empty()) << "a browse says nothing";
    EXPECT_TRUE(g_runs.empty());
}

// Checks the About box that is open and closes it with its button.
void CheckAndCloseAbout(QWidget& window) {
    EXPECT_EQ(window.windowTitle(), "关于 Quendra");
    QList<QLabel*> labels = window.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), "Quendra 1.0 版");
    QList<QPushButton*> buttons = window.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), "确定");
    EXPECT_TRUE(buttons[0]->isDefault());
    buttons[0]->click();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainDialogTest, F1OpensTheAboutBox) {
    NextWindow about(NextWindow::Kind::kModal, CheckAndCloseAbout);
    QTest::keyClick(&Field("sheetPath"), Qt::Key_F1);
    EXPECT_TRUE(about.handled());
    EXPECT_TRUE(dialog_.isVisible());
}

TEST_F(MainDialogTest, ContextMenuOffersTheAboutBox) {
    NextWindow menu(NextWindow::Kind::kPopup, [](QWidget& window) {
        auto& popup = dynamic_cast<QMenu&>(window);
        QList<QAction*> actions = popup.actions();
        ASSERT_EQ(actions.size(), 1);
        EXPECT_EQ(actions[0]->text(), "关于 Quendra(&A)...");
        QTest::keyClick(&popup, Qt::Key_A);
    });
    NextWindow about(NextWindow::Kind::kModal, CheckAndCloseAbout);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), dialog_.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&dialog_, &event);
    EXPECT_TRUE(menu.handled());
    EXPECT_TRUE(about.handled());
}

TEST_F(MainDialogTest, EnterPressesTheFocusedButtonAndClosesTheDialogFromAField) {
    QPushButton& step = Button("合总库");
    step.setFocus();
    QTest::keyClick(&step, Qt::Key_Return);
    EXPECT_EQ(g_runs.size(), 1u);
    EXPECT_TRUE(dialog_.isVisible());

    Field("sheetPath").setFocus();
    QTest::keyClick(&Field("sheetPath"), Qt::Key_Return);
    EXPECT_FALSE(dialog_.isVisible());
    EXPECT_EQ(g_runs.size(), 1u);
}

TEST_F(MainDialogTest, EscapeClosesTheDialog) {
    QTest::keyClick(&Field("coverPath"), Qt::Key_Escape);
    EXPECT_FALSE(dialog_.isVisible());
}

}  // namespace
}  // namespace quendra
