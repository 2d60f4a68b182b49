// The dialog's side of BatchFileWindows: each run of "hfm.bat" gets a
// window of its own, which stays until the editor closes it.
#pragma once

#include "batch_file_windows.h"

#include <QPointer>

class QWidget;

namespace quendra {

class BatchFileWindow;

class DialogBatchFiles final : public BatchFileWindows {
public:
    // The windows belong to `owner`.
    explicit DialogBatchFiles(QWidget& owner) : owner_(owner) {}

    bool Start(const ChildCommand& command) override;
    bool Running() const override;
    // Returns once the batch file started last has ended.
    void WaitForEnd();
    // Returns once the editor has closed the window of the batch file
    // started last, which it can only when that has ended.
    void WaitUntilClosed();

private:
    QWidget& owner_;
    QPointer<BatchFileWindow> last_;  // gone once the editor has closed it
};

}  // namespace quendra
