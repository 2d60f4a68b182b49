// The builder's main dialog: the two path fields with their "打开" buttons,
// the teaching-aid type and the school stage, and one button per step.
#pragma once

#include "dialog_batch_files.h"
#include "step.h"
#include "working_folder_lock.h"

#include <QDialog>

#include <span>

class QLineEdit;

namespace quendra {

class FileChooser;
class DialogUnits;
struct PathRow;

class MainDialog : public QDialog {
    Q_OBJECT

public:
    // A button whose caption has no step in `steps` stays disabled. Every
    // step runs on `app`; both must outlive the dialog. The dialog holds the
    // working folder's lock from its start to its end, as the editor's steps
    // pass their files on through "all" from one click to the next; when
    // another run holds it, a step says so and does not run. The batch file
    // "hfm.bat" runs in a window of its own, which the lock covers too.
    MainDialog(std::span<const StepInfo> steps, AppState& app, FileChooser& chooser, QWidget* parent = nullptr);
    ~MainDialog() override;

    // Closing while a batch file runs hides the dialog and keeps the batch
    // file's window until the editor has read its outcome there and closed
    // it: no later run finds its tables being rewritten, and the outcome is
    // not lost with the dialog.
    void done(int result) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* AddPathRow(const DialogUnits& units, const PathRow& row);
    void AddStepButtons(const DialogUnits& units);
    void Browse(QLineEdit& field, const QString& filter);
    void RunStep(const StepInfo& step);
    void ShowAbout();

    std::span<const StepInfo> steps_;
    AppState& app_;
    FileChooser& chooser_;
    WorkingFolderLock folderLock_;
    bool toldNotLocked_ = false;  // that no lock could be had, said at the first step
    DialogBatchFiles batchFiles_{*this};
    QLineEdit* sheetField_ = nullptr;
    QLineEdit* coverField_ = nullptr;
};

}  // namespace quendra
