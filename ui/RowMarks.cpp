/*
 * Reduces a server record's favourite and friend flags to one mark, and paints the marks as small
 * icons. The icons are drawn at the first request for one and looked up by the mark's value from
 * then on.
 */
#include "ui/RowMarks.h"

#include "servers/ServerInfo.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace {
constexpr int kCell = 16;

void DrawStar(QPainter& painter, QPointF centre) {
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        // Outer and inner points alternate, 36 degrees apart. Point 0 lies 7 straight above the
        // centre, as y grows downwards, and point 5 lies 3 straight below it.
        const double radius = (i % 2 == 0) ? 7.0 : 3.0;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(centre.x() + radius * std::cos(angle),
                            centre.y() + radius * std::sin(angle));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    painter.setPen(QPen(QColor(150, 110, 0), 1));
    painter.setBrush(QColor(240, 190, 20));
    painter.drawPath(star);
}

void DrawFigure(QPainter& painter, QPointF centre) {
    painter.setPen(QPen(QColor(20, 90, 30), 1));
    painter.setBrush(QColor(60, 170, 70));
    painter.drawEllipse(QPointF(centre.x(), centre.y() - 3.5), 3.0, 3.0);
    // Qt counts angles in sixteenths of a degree, so 180 * 16 is the upper half of the circle: the
    // shoulders under the head.
    painter.drawChord(QRectF(centre.x() - 6, centre.y() + 1, 12, 12), 0, 180 * 16);
}

QIcon Draw(RowMark mark) {
    const int width = mark == RowMark::Both ? 2 * kCell : kCell;
    QPixmap pixmap(width, kCell);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF first(kCell / 2.0, kCell / 2.0);
    if (mark == RowMark::Favourite || mark == RowMark::Both)
        DrawStar(painter, first);
    if (mark == RowMark::Friend)
        DrawFigure(painter, first);
    if (mark == RowMark::Both)
        DrawFigure(painter, first + QPointF(kCell, 0));
    // Painting ends before the icon takes the pixmap.
    painter.end();
    return QIcon(pixmap);
}
} // namespace

RowMark RowMarkOf(const CServerInfo& info) {
    const bool bFriend = info.m_bFriend && !info.m_bNoResponse;
    if (info.m_bFavourite)
        return bFriend ? RowMark::Both : RowMark::Favourite;
    return bFriend ? RowMark::Friend : RowMark::None;
}

QIcon RowMarkIcon(RowMark mark) {
    if (mark == RowMark::None)
        return {};
    // Drawn once each: a list of a thousand rows asks for them at every paint.
    static const QIcon icons[] = {Draw(RowMark::Favourite), Draw(RowMark::Friend),
                                  Draw(RowMark::Both)};
    // Follows the order of RowMark: Favourite, Friend and Both are 1, 2 and 3 and take entries 0,
    // 1 and 2. A new mark needs its icon at the matching place.
    return icons[static_cast<int>(mark) - 1];
}
