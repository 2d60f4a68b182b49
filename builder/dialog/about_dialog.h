// The About box: the program's name and version and one button that closes it.
#pragma once

#include <QDialog>

namespace quendra {

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent);
};

}  // namespace quendra
