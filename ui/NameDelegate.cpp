/*
 * Paints a table cell as rich text where the model holds HTML for it under kColouredNameRole, and
 * leaves the rest to the stock delegate. The style draws the cell first with its text taken out,
 * then a QTextDocument is drawn into the rectangle the style sets aside for text.
 */
#include "ui/NameDelegate.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

void CNameDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const QString html = index.data(kColouredNameRole).toString();
    if (html.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell's frame, selection and font as usual, without its plain text.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.text.clear();
    QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, cell.widget);
    QTextDocument document;
    document.setDefaultFont(cell.font);
    document.setDocumentMargin(0);
    document.setHtml(html);
    painter->save();
    // Centres the text: a 14 pixel document in a 20 pixel area starts 3 pixels down. The origin
    // moves with it, so the clip starts at 0, 0.
    painter->translate(area.left(), area.top() + (area.height() - document.size().height()) / 2);
    painter->setClipRect(QRect(0, 0, area.width(), area.height()));
    // Text without a colour of its own takes the palette's, so it stays readable on a selected
    // row.
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = cell.palette;
    context.palette.setColor(QPalette::Text, cell.state & QStyle::State_Selected
                                                 ? cell.palette.color(QPalette::HighlightedText)
                                                 : cell.palette.color(QPalette::Text));
    document.documentLayout()->draw(painter, context);
    painter->restore();
}
