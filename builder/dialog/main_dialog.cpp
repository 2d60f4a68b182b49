#include "main_dialog.h"

#include "about_dialog.h"
#include "dialog_units.h"
#include "file_chooser.h"
#include "host_path.h"
#include "setting_names.h"
#include "step_names.h"
#include "text_encoding.h"

#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace quendra {

struct PathRow {
    const char* label;
    DialogRect labelRect;
    DialogRect fieldRect;
    DialogRect buttonRect;
    const char* filter;  // the file chooser's, in Qt's form
    const char* name;    // names the field and its button
};

namespace {

// The file choosers' filters say "*" rather than "*.*", which on this
// platform would leave out files without an extension.
constexpr PathRow kSheetRow{"请输入和打开Excel文件 :", {19, 13, 93, 8},   {14, 28, 263, 18},
                            {285, 27, 42, 22},        "*.xls (*.xls);;All Files (*)", "sheet"};
constexpr PathRow kCoverRow{"请输入和打开封面图片文件:", {19, 58, 116, 12}, {14, 77, 263, 18},
                            {285, 78, 42, 22},          "*.png (*.png);;All Files (*)", "cover"};

// Where each value's radio button stands; its caption is the value's name
// (setting_names.h).
struct ChoicePlace {
    std::uint8_t value;
    DialogRect rect;
};

constexpr ChoicePlace kAidTypePlaces[] = {
    {kAidGuide, {32, 127, 62, 12}},
    {kAidPaper, {32, 147, 52, 14}},
};

constexpr ChoicePlace kSchoolStagePlaces[] = {
    {kStagePreschool, {127, 127, 44, 8}}, {kStagePrimary, {181, 127, 44, 8}}, {kStageJunior, {239, 127, 44, 8}},
    {kStageSenior, {292, 127, 35, 8}},    {kStageSecondary, {127, 147, 44, 14}}, {kStageAll, {181, 147, 44, 14}},
    {kStageOther, {239, 147, 44, 14}},
};

enum class Shown { kWhenItsStepExists, kDisabled, kHidden };

// A button per step; its caption is the step's (step_names.h).
struct StepButton {
    StepId step;
    DialogRect rect;
    Shown shown = Shown::kWhenItsStepExists;
};

// Three columns, top to bottom, in the order in which the editor presses them.
constexpr StepButton kStepButtons[] = {
    {StepId::kSheets, {22, 192, 78, 22}},
    {StepId::kDocs, {22, 224, 78, 22}, Shown::kDisabled},  // nothing enables it
    {StepId::kVocabulary, {22, 256, 78, 22}},
    {StepId::kFormat, {22, 286, 78, 22}},
    {StepId::kLibraries, {22, 322, 78, 22}},
    {StepId::kSplit, {126, 192, 78, 22}},
    {StepId::kTables, {126, 224, 78, 22}},
    {StepId::kRestore, {126, 256, 78, 22}},
    {StepId::kCompressQuestions, {126, 286, 78, 22}},
    {StepId::kCompressMain, {126, 322, 78, 22}},
    {StepId::kMenu, {226, 192, 78, 22}},
    {StepId::kMerge, {226, 224, 78, 22}},
    {StepId::kPackage, {226, 256, 78, 22}},
    {StepId::kTest, {230, 292, 75, 20}, Shown::kHidden},  // the developer's
};

const StepInfo* FindByCaption(std::span<const StepInfo> steps, std::string_view gbkCaption) {
    for (const StepInfo& step : steps) {
        if (step.caption == gbkCaption) return &step;
    }
    return nullptr;
}

QString FromGbk(std::string_view gbk) { return QString::fromStdString(GbkToUtf8(gbk)); }

DialogRect Relative(const DialogRect& rect, const DialogRect& origin) {
    return {rect.x - origin.x, rect.y - origin.y, rect.width, rect.height};
}

void AddChoiceGroup(QWidget& dialog, const DialogUnits& units, const char* title, const DialogRect& rect,
                    std::span<const NamedSetting> names, std::span<const ChoicePlace> choices,
                    std::uint8_t& setting) {
    auto* box = new QGroupBox(title, &dialog);
    box->setGeometry(units.Rect(rect));
    auto* group = new QButtonGroup(box);
    for (const ChoicePlace& choice : choices) {
        auto* radio = new QRadioButton(FromGbk(SettingNameOf(names, choice.value)), box);
        PlaceCaptioned(*radio, units.Rect(Relative(choice.rect, rect)));
        radio->setChecked(choice.value == setting);
        group->addButton(radio, choice.value);
    }
    // A step reads the stored value, never the radio buttons.
    QObject::connect(group, &QButtonGroup::idClicked, &dialog,
                     [&setting](int value) { setting = static_cast<std::uint8_t>(value); });
}

}  // namespace

MainDialog::MainDialog(std::span<const StepInfo> steps, AppState& app, FileChooser& chooser, QWidget* parent)
    : QDialog(parent), steps_(steps), app_(app), chooser_(chooser), folderLock_(app.workDir) {
    // While another run holds it, the first step takes it.
    folderLock_.Take();
    app_.folderLock = &folderLock_;
    app_.batchFileWindows = &batchFiles_;
    setWindowTitle("Lanmere");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont dialogFont = font();
    dialogFont.setPointSize(9);
    setFont(dialogFont);
    DialogUnits units(font());
    setFixedSize(units.Size(349, 357));

    sheetField_ = AddPathRow(units, kSheetRow);
    coverField_ = AddPathRow(units, kCoverRow);
    // Each start begins with these; nothing is kept between runs.
    app_.aidType = kAidGuide;
    app_.schoolStage = kStageJunior;
    AddChoiceGroup(*this, units, "教辅类型选择", {22, 110, 85, 59}, AidTypeNames(), kAidTypePlaces, app_.aidType);
    AddChoiceGroup(*this, units, "学段", {117, 110, 218, 59}, SchoolStageNames(), kSchoolStagePlaces,
                   app_.schoolStage);
    AddStepButtons(units);
}

MainDialog::~MainDialog() {
    // The lock goes with the dialog, never before the batch file's end.
    batchFiles_.WaitForEnd();
    app_.batchFileWindows = nullptr;
    app_.folderLock = nullptr;
}

void MainDialog::done(int result) {
    if (batchFiles_.Running()) {
        hide();
        batchFiles_.WaitUntilClosed();
    }
    QDialog::done(result);
}

QLineEdit* MainDialog::AddPathRow(const DialogUnits& units, const PathRow& row) {
    PlaceCaptioned(*new QLabel(row.label, this), units.Rect(row.labelRect));
    auto* field = new QLineEdit(this);
    field->setObjectName(QString(row.name) + "Path");
    field->setGeometry(units.Rect(row.fieldRect));
    auto* browse = new QPushButton("打开", this);
    browse->setObjectName(QString(row.name) + "Browse");
    browse->setAutoDefault(false);
    browse->setGeometry(units.Rect(row.buttonRect));
    QString filter = row.filter;
    connect(browse, &QPushButton::clicked, this, [this, field, filter] { Browse(*field, filter); });
    return field;
}

void MainDialog::AddStepButtons(const DialogUnits& units) {
    for (const StepButton& button : kStepButtons) {
        const std::string_view caption = NameOf(button.step).caption;
        auto* widget = new QPushButton(FromGbk(caption), this);
        widget->setAutoDefault(false);
        widget->setGeometry(units.Rect(button.rect));
        const StepInfo* step = FindByCaption(steps_, caption);
        widget->setEnabled(step != nullptr && button.shown != Shown::kDisabled);
        if (button.shown == Shown::kHidden) widget->hide();
        if (step != nullptr) connect(widget, &QPushButton::clicked, this, [this, step] { RunStep(*step); });
    }
}

void MainDialog::Browse(QLineEdit& field, const QString& filter) {
    QString path = chooser_.ChooseFileToOpen(this, filter);
    if (path.isEmpty()) return;
    // Only a file that can be read goes into the field; else it stays as it
    // was, and nothing is said.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) field.setText(path);
}

void MainDialog::RunStep(const StepInfo& step) {
    // A lock that cannot be had at all lets the step run, as on the command
    // line; the editor is told once that the folder is not kept for them.
    FileLock::Outcome outcome = folderLock_.Take();
    if (outcome == FileLock::Outcome::kHeldElsewhere) {
        app_.ui.ShowMessage(folderLock_.Problem(outcome));
        return;
    }
    if (outcome == FileLock::Outcome::kFailed && !toldNotLocked_) {
        app_.ui.ShowMessage(folderLock_.Problem(outcome));
        toldNotLocked_ = true;
    }
    // A step reads the path fields as they stand when it starts; it shows
    // its own messages, so its outcome needs nothing more here.
    app_.sheetPath = CorePath(sheetField_->text().toStdString());
    app_.coverPath = CorePath(coverField_->text().toStdString());
    static_cast<void>(step.run(app_));
}

void MainDialog::ShowAbout() {
    AboutDialog about(this);
    about.exec();
}

void MainDialog::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* about = menu.addAction("关于 Quendra(&A)...");
    if (menu.exec(event->globalPos()) == about) ShowAbout();
}

void MainDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F1:
        ShowAbout();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses the button that has the focus, so that the steps can
        // be run from the keyboard, and closes the dialog from anywhere else.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
        } else {
            accept();
        }
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

}  // namespace quendra
