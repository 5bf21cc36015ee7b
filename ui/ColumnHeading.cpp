/*
 * Lays out captions from one table of character columns and turns a left click on a caption into
 * columnClicked with its SortColumn. Nothing is sorted here: the arrow moves only when SetSorted
 * is called.
 */
#include "ui/ColumnHeading.h"

#include <QFontMetrics>
#include <QMouseEvent>

namespace {
// Where each column of a server line begins and how many characters it
// spans with the blank after it (servers/ServerLine.cpp).
struct Column {
    const char* caption;
    int first;
    int width;
};
// Each column ends where the next begins, for instance 9 + 22 = 31, so the captions tile the line
// without gaps.
constexpr Column kColumns[kSortColumnCount] = {
    {"Ping", 0, 5},          {"T/O", 5, 4},       {"IP Address", 9, 22},
    {"Server Name", 31, 17}, {"Map Name", 48, 9}, {"Players", 57, 8},
};
} // namespace

void CColumnCaption::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Qt sends the release to the label that took the press, so dragging off before letting go
    // cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

CColumnHeading::CColumnHeading(const QFont& font, QWidget* parent) : QWidget(parent) {
    setFont(font);
    const QFontMetrics metrics(font);
    // One digit's width stands for every character, which holds only in a fixed-pitch font. With
    // 8-pixel cells, "IP Address" starts at 72 and is 176 wide.
    const int cell = metrics.horizontalAdvance(QLatin1Char('0'));
    for (int i = 0; i < kSortColumnCount; ++i) {
        auto* caption = new CColumnCaption(QString::fromLatin1(kColumns[i].caption), this);
        caption->setObjectName(QStringLiteral("column%1").arg(i));
        caption->setFont(font);
        caption->setTextFormat(Qt::PlainText);
        caption->setMargin(0);
        caption->setIndent(0);
        caption->setContentsMargins(0, 0, 0, 0);
        caption->setGeometry(kColumns[i].first * cell, 0, kColumns[i].width * cell,
                             metrics.height());
        caption->setToolTip(QStringLiteral("Sort by %1").arg(caption->text()));
        const auto column = static_cast<SortColumn>(i);
        connect(caption, &CColumnCaption::clicked, this,
                [this, column] { emit columnClicked(column); });
        m_pCaptions[i] = caption;
    }
}

void CColumnHeading::SetSorted(SortColumn column, bool bDescending) {
    for (int i = 0; i < kSortColumnCount; ++i) {
        // Starting again from the table's caption drops the arrow of an earlier sort.
        QString text = QString::fromLatin1(kColumns[i].caption);
        // The mark stands in the blank after the caption, inside its column.
        if (static_cast<SortColumn>(i) == column)
            text += bDescending ? QChar(0x25BC) : QChar(0x25B2);
        m_pCaptions[i]->setText(text);
    }
}

CColumnCaption* CColumnHeading::Caption(SortColumn column) const {
    return m_pCaptions[static_cast<int>(column)];
}

QString CColumnHeading::Text() const {
    QString line;
    for (const Column& c : kColumns) {
        // Pads up to the column's start: "Ping" grows to 5 characters before "T/O" follows.
        line = line.leftJustified(c.first, QLatin1Char(' '));
        line += QString::fromLatin1(c.caption);
    }
    return line;
}
