/*
 * Turns a server's password requirements into a small lock icon and a sentence that says whom they
 * concern. The icon depends only on whether any password is needed, while the text is put together
 * from the separate bits.
 */
#include "ui/LockMark.h"

#include "servers/WaysIn.h"

#include <QPainter>
#include <QPixmap>
#include <QStringList>

namespace {
constexpr int kCell = 16;

QIcon DrawLock() {
    QPixmap pixmap(kCell, kCell);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 100), 2));
    painter.setBrush(Qt::NoBrush);
    // Angles count in sixteenths of a degree, so this is the upper half of the ellipse. It ends at
    // y = 1.5 + 9 / 2 = 6, where the two straight legs take over.
    painter.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
    painter.drawLine(QPointF(4.5, 6), QPointF(4.5, 8));
    painter.drawLine(QPointF(11.5, 6), QPointF(11.5, 8));
    painter.setPen(QPen(QColor(120, 90, 10), 1));
    painter.setBrush(QColor(220, 170, 40));
    painter.drawRoundedRect(QRectF(2.5, 7.5, 11, 7.5), 1.5, 1.5);
    painter.end();
    return QIcon(pixmap);
}
} // namespace

QIcon LockMarkIcon(const CServerInfo& info) {
    if (!NeedsAnyPassword(info))
        return {};
    // Drawn once: a list of a thousand rows asks for it at every paint.
    static const QIcon lock = DrawLock();
    return lock;
}

QString LockMarkText(const CServerInfo& info) {
    const int bits = NeedPassBits(info);
    QStringList who;
    if (bits & kNeedPassPlayer)
        who << QStringLiteral("players");
    if (bits & kNeedPassSpectator)
        who << QStringLiteral("spectators");
    if (bits & kNeedPassVip)
        who << QStringLiteral("VIPs");
    if (who.isEmpty())
        return {};
    // The last name is set apart for the "and": three names give "players, spectators and VIPs",
    // while a single one leaves the list empty and stands alone.
    const QString last = who.takeLast();
    return QStringLiteral("Password for ") +
           (who.isEmpty() ? last : who.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last);
}
