#include "dialog_batch_files.h"

#include "batch_file_window.h"

#include <QEventLoop>

namespace quendra {

bool DialogBatchFiles::Start(const ChildCommand& command) {
    last_ = new BatchFileWindow(&owner_);
    return last_->Start(command);
}

bool DialogBatchFiles::Running() const { return last_ != nullptr && last_->Running(); }

void DialogBatchFiles::WaitForEnd() {
    if (last_ != nullptr) last_->WaitForEnd();
}

void DialogBatchFiles::WaitUntilClosed() {
    if (last_ == nullptr) return;
    QEventLoop loop;
    QObject::connect(last_, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace quendra
