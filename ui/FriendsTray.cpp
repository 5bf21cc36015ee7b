/*
 * Counts the friends playing and shows the number on an icon and in a tooltip. Update does the
 * work: it runs from the constructor and again through CommandEnded, and redraws only when the
 * count differs from the stored one. The object is registered as a command listener from
 * constructor to destructor, so the context must outlive it.
 */
#include "ui/FriendsTray.h"

#include "app/Context.h"
#include "app/FriendsPlaying.h"
#include "app/People.h"
#include "servers/ServerList.h"
#include "ui/VarnIcon.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

namespace {
constexpr int kIconSize = 64;

QIcon CountedIcon(int nCount) {
    const QIcon plain = VarnIcon();
    if (nCount <= 0)
        return plain;
    QPixmap pixmap = plain.pixmap(kIconSize, kIconSize);
    // Nothing can be painted on a null pixmap, so a transparent one takes its place and the badge
    // still appears.
    if (pixmap.isNull()) {
        pixmap = QPixmap(kIconSize, kIconSize);
        pixmap.fill(Qt::transparent);
    }
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A badge in the lower right corner, large enough to read at tray size.
    const QRectF badge(pixmap.width() * 0.38, pixmap.height() * 0.38, pixmap.width() * 0.62,
                       pixmap.height() * 0.62);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 30, 30));
    painter.drawEllipse(badge);
    QFont font = painter.font();
    font.setBold(true);
    // On a 64-pixel pixmap the badge is 64 * 0.62 = 39.68 high, and the digits get 39.68 * 0.6,
    // cut to 23 pixels.
    font.setPixelSize(static_cast<int>(badge.height() * 0.6));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter, CFriendsTray::CountText(nCount));
    // Painting has to end before the icon takes the pixmap.
    painter.end();
    return QIcon(pixmap);
}
} // namespace

CFriendsTray::CFriendsTray(QWidget* window, CVarnContext& ctx, bool bTray)
    : QObject(window), m_pWindow(window), m_ctx(ctx) {
    if (bTray) {
        m_pTray = new QSystemTrayIcon(this);
        connect(m_pTray, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger ||
                        reason == QSystemTrayIcon::DoubleClick)
                        BringUpWindow();
                });
    }
    AddCommandListener(m_ctx.commands, this);
    // The stored count starts at -1, so even a first count of 0 differs and sets the icon and
    // tooltip before the tray icon is shown.
    Update();
    if (m_pTray)
        m_pTray->show();
}

CFriendsTray::~CFriendsTray() {
    RemoveCommandListener(m_ctx.commands, this);
}

// 99 gives "99", 100 gives "99+", and a negative count gives "0".
QString CFriendsTray::CountText(int nCount) {
    return nCount > 99 ? QStringLiteral("99+") : QString::number(std::max(nCount, 0));
}

QString CFriendsTray::ToolTip() const {
    if (m_nCount <= 0)
        return QStringLiteral("Varn: no friends playing");
    return QStringLiteral("Varn: %1 friend%2 playing")
        .arg(m_nCount)
        .arg(m_nCount == 1 ? QString() : QStringLiteral("s"));
}

void CFriendsTray::Update() {
    const int nCount = FriendsPlaying(m_ctx.servers, m_ctx.friends);
    if (nCount == m_nCount)
        return;
    m_nCount = nCount;
    m_icon = CountedIcon(nCount);
    if (m_pTray) {
        m_pTray->setIcon(m_icon);
        m_pTray->setToolTip(ToolTip());
    }
}

void CFriendsTray::BringUpWindow() {
    if (!m_pWindow)
        return;
    // show() alone would leave a minimized window minimized.
    if (m_pWindow->isMinimized())
        m_pWindow->showNormal();
    else
        m_pWindow->show();
    m_pWindow->raise();
    m_pWindow->activateWindow();
}
