// The column heading over the server list: one caption per column, each
// standing over its own column of the fixed-pitch lines, each a click target
// that sorts by its column.
#pragma once

#include "servers/ServerOrder.h"

#include <QLabel>
#include <QWidget>

class CColumnCaption : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class CColumnHeading : public QWidget {
    Q_OBJECT

public:
    // Captions laid out in character cells of the font, which the list uses.
    CColumnHeading(const QFont& font, QWidget* parent);

    // Marks the column that the list is sorted by, and which way.
    void SetSorted(SortColumn column, bool bDescending);
    CColumnCaption* Caption(SortColumn column) const;
    // The captions as one line, at their columns, without the sort mark.
    QString Text() const;

signals:
    void columnClicked(SortColumn column);

private:
    CColumnCaption* m_pCaptions[kSortColumnCount] = {};
};
