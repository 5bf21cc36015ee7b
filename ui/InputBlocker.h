// Makes one window deaf to the user for a while: its clicks, keys, wheel,
// shortcuts and context menus are dropped, while paint, resize, close and
// timers go on as ever.
#pragma once

#include <QObject>

class QWidget;

class CInputBlocker : public QObject {
public:
    explicit CInputBlocker(QWidget* window);
    ~CInputBlocker() override;

    void SetBlocked(bool bBlocked);
    bool IsBlocked() const { return m_bBlocked; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool BelongsToWindow(QObject* object) const;

    QWidget* m_pWindow;
    bool m_bBlocked = false;
};
