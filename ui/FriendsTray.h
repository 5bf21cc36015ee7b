// The tray icon where the desktop has a tray: how many friends are playing,
// in its tooltip and as a number drawn on the program's icon, counted again
// after every command and every refresh of the watch. A click on it brings
// the window up.
#pragma once

#include "app/CommandGuard.h"

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

class QWidget;

struct CVarnContext;

class CFriendsTray final : public QObject, private ICommandListener {
    Q_OBJECT

public:
    // Without a tray there is no icon; the count is kept all the same.
    CFriendsTray(QWidget* window, CVarnContext& ctx,
                 bool bTray = QSystemTrayIcon::isSystemTrayAvailable());
    ~CFriendsTray() override;
    CFriendsTray(const CFriendsTray&) = delete;
    CFriendsTray& operator=(const CFriendsTray&) = delete;

    // Counts the friends on the records again.
    void Update();
    int Count() const { return m_nCount; }
    QString ToolTip() const;
    // The program's icon with the count on it; the plain icon for none.
    QIcon Icon() const { return m_icon; }
    // Null where the desktop has no tray.
    QSystemTrayIcon* TrayIcon() const { return m_pTray; }

    // The number as the icon shows it: up to two digits, more as "99+".
    static QString CountText(int nCount);

private:
    void CommandEnded() override { Update(); }
    void BringUpWindow();

    QWidget* m_pWindow;
    CVarnContext& m_ctx;
    QSystemTrayIcon* m_pTray = nullptr;
    QIcon m_icon;
    int m_nCount = -1;
};
