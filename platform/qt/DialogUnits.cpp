#include "platform/qt/DialogUnits.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QWidget>

QRect DialogUnitsToPixels(const QFont& font, int x, int y, int cx, int cy) {
    const QFontMetrics metrics(font);
    // The average of the letters, as the original dialogs measure it.
    const int avg = (metrics.horizontalAdvance(
                         QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                         26 +
                     1) /
                    2;
    const int height = metrics.height();
    auto px = [avg](int units) { return (units * avg + 2) / 4; };
    auto py = [height](int units) { return (units * height + 4) / 8; };
    return QRect(px(x), py(y), px(cx), py(cy));
}

void PlaceInDialogUnits(QWidget* control, const QFont& font, int x, int y, int cx, int cy) {
    control->setFont(font);
    control->setGeometry(DialogUnitsToPixels(font, x, y, cx, cy));
}

QFont MainWindowFont() {
    // The columns of the server lines only line up when every glyph is as
    // wide as every other; some monospace families do not say so of
    // themselves, so measure.
    auto monospaced = [](const QFont& f) {
        const QFontMetrics m(f);
        return m.horizontalAdvance(QLatin1Char('i')) == m.horizontalAdvance(QLatin1Char('W')) &&
               m.horizontalAdvance(QLatin1Char(' ')) == m.horizontalAdvance(QLatin1Char('W'));
    };
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    if (monospaced(font))
        return font;
    for (const char* family :
         {"DejaVu Sans Mono", "Liberation Mono", "Nimbus Mono PS", "Courier"}) {
        QFont candidate(QString::fromLatin1(family), 10);
        candidate.setStyleHint(QFont::TypeWriter);
        if (monospaced(candidate))
            return candidate;
    }
    return font;
}

QFont DialogFont() {
    QFont font = QApplication::font();
    font.setPointSize(8);
    return font;
}
