#include "file_chooser.h"

#include <QFileDialog>

namespace quendra {

QString QtFileChooser::ChooseFileToOpen(QWidget* owner, const QString& filter) {
    return QFileDialog::getOpenFileName(owner, QString(), QString(), filter);
}

}  // namespace quendra
