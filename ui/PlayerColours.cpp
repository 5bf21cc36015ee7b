#include "ui/PlayerColours.h"

#include <QPainter>
#include <QPixmap>

namespace {
// Rows 0 to 7 and 14 run dark to light, 8 to 13 light to dark: entry 11 of
// the former and entry 4 of the latter are equally lit. Row 15 is mixed.
constexpr QRgb kRowColours[16] = {
    0xababab, 0x6b531f, 0x6b6b97, 0x4b4b0b, 0x5f0000, 0x835713, 0xbf772f, 0xa77b5f,
    0x7f5b6f, 0x8b4f6b, 0xa3877b, 0x4f6357, 0xbba70f, 0x2323bf, 0xdb7f3b, 0x7fbfff,
};
constexpr int kSwatchSize = 12;
} // namespace

QColor PlayerRowColour(int row) {
    if (row < 0 || row > 15)
        return {};
    return QColor::fromRgb(kRowColours[row]);
}

QIcon PlayerSwatch(int row) {
    const QColor colour = PlayerRowColour(row);
    if (!colour.isValid())
        return {};
    QPixmap pixmap(kSwatchSize, kSwatchSize);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, kSwatchSize - 1, kSwatchSize - 1);
    return QIcon(pixmap);
}
