// Draws a table cell's name in its colours where the cell holds them
// (kColouredNameRole, the HTML of ui/NameHtml.h); other cells as usual.
#pragma once

#include <QStyledItemDelegate>

constexpr int kColouredNameRole = Qt::UserRole + 41;

class CNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
