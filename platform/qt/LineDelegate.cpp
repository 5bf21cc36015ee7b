/*
 * Draws an item in two steps: the style paints everything but the text, then the text is drawn
 * from a cache of prepared layouts. The cache is keyed by the text alone and belongs to one font,
 * so a change of font empties it. It is mutable because painting is const.
 */
#include "platform/qt/LineDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace {
// Lines come and go with every probe; past this many the cache starts over.
constexpr qsizetype kMaxCachedLines = 20000;
} // namespace

// The reference points into the cache and holds only until the next call, which may clear or
// rehash it. The size is checked before inserting, so the cache can reach 20001 entries before it
// is emptied.
const QStaticText& CLineDelegate::Laid(const QString& text, const QFont& font) const {
    if (font != m_font || m_cache.size() > kMaxCachedLines) {
        m_cache.clear();
        m_font = font;
    }
    auto it = m_cache.find(text);
    if (it == m_cache.end()) {
        QStaticText laid(text);
        // Otherwise a line that looks like rich text would be laid out as such.
        laid.setTextFormat(Qt::PlainText);
        laid.setPerformanceHint(QStaticText::AggressiveCaching);
        laid.prepare(QTransform(), font);
        it = m_cache.insert(text, laid);
    }
    return *it;
}

void CLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // Cleared so that the style does not draw the text a second time beneath ours.
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Background, selection and focus as the style draws them; the text here.
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    const QPalette::ColorRole role =
        (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    const QStaticText& laid = Laid(text, opt.font);
    // Static text is placed by its top edge, not its baseline: a font 14 high in an area of 20
    // starts 3 pixels down.
    const int top = area.top() + (area.height() - QFontMetrics(opt.font).height()) / 2;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, role));
    painter->setClipRect(area);
    painter->drawStaticText(area.left() + margin, top, laid);
    painter->restore();
}
