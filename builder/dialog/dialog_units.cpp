#include "dialog_units.h"

#include <QFontMetricsF>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace quendra {

// A horizontal unit is a quarter of the average width of the Latin letters,
// a vertical unit an eighth of the font's height.
DialogUnits::DialogUnits(const QFont& font) {
    static const QString kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QFontMetricsF metrics(font);
    horizontal_ = metrics.horizontalAdvance(kLetters) / static_cast<double>(kLetters.size()) / 4.0;
    vertical_ = metrics.height() / 8.0;
}

QRect DialogUnits::Rect(const DialogRect& rect) const {
    return {qRound(rect.x * horizontal_), qRound(rect.y * vertical_), qRound(rect.width * horizontal_),
            qRound(rect.height * vertical_)};
}

QSize DialogUnits::Size(int width, int height) const {
    return {qRound(width * horizontal_), qRound(height * vertical_)};
}

void PlaceCaptioned(QWidget& widget, const QRect& rect) {
    QSize hint = widget.sizeHint();
    int height = std::max(rect.height(), hint.height());
    widget.setGeometry(rect.x(), rect.center().y() - (height - 1) / 2, std::max(rect.width(), hint.width()), height);
}

}  // namespace quendra
