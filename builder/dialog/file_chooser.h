// Choosing a file to open, behind an interface so that tests can answer it.
#pragma once

#include <QString>

class QWidget;

namespace quendra {

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The full path of the chosen file, or an empty text when the editor
    // cancelled. `filter` is in Qt's form: "Name (*.ext);;All Files (*)".
    virtual QString ChooseFileToOpen(QWidget* owner, const QString& filter) = 0;
};

// The platform's file-open dialog, starting in the current folder.
class QtFileChooser final : public FileChooser {
public:
    QString ChooseFileToOpen(QWidget* owner, const QString& filter) override;
};

}  // namespace quendra
