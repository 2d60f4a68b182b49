#include "about_dialog.h"

#include "dialog_units.h"

#include <QLabel>
#include <QPushButton>

namespace quendra {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("关于 Quendra");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    DialogUnits units(font());
    setFixedSize(units.Size(235, 55));

    auto* text = new QLabel("Quendra 1.0 版", this);
    text->setTextFormat(Qt::PlainText);
    PlaceCaptioned(*text, units.Rect({14, 18, 119, 8}));

    auto* close = new QPushButton("确定", this);
    close->setDefault(true);
    close->setGeometry(units.Rect({178, 7, 50, 16}));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace quendra
