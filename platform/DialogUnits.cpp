/*
 * Turns dialog units into pixels by the measured size of a font, and supplies the fonts for the
 * main window and the dialogs. A layout therefore grows with the font passed in.
 */
#include "platform/DialogUnits.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>

QRect DialogUnitsToPixels(const QFont& font, int x, int y, int cx, int cy) {
    // Dividing by 26, adding 1 and halving rounds the average of 52 letters: a width of 364 gives
    // 7.
    const QFontMetrics metrics(font);
    // The average of the letters, as the original dialogs measure it.
    const int avg = (metrics.horizontalAdvance(QStringLiteral(
                         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                         26 +
                     1) /
                    2;
    const int height = metrics.height();
    // Adding half the divisor rounds to the nearest pixel: 10 units at avg 7 give 72 / 4 = 18.
    auto px = [avg](int units) { return (units * avg + 2) / 4; };
    auto py = [height](int units) { return (units * height + 4) / 8; };
    return QRect(px(x), py(y), px(cx), py(cy));
}

QFont MainWindowFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(10);
    return font;
}

QFont DialogFont() {
    QFont font = QApplication::font();
    font.setPointSize(8);
    return font;
}
