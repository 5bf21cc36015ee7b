/*
 * Keeps one overlay as a child of the focused control and moves it whenever the application
 * reports a focus change. Follow takes the old overlay and event filter away before it sets up new
 * ones, and the filter then keeps the overlay sized and on top until the focus moves again. Both
 * pointers are QPointers, so they read as null once a control is destroyed and its child overlay
 * with it.
 */
#include "ui/FocusFrame.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {
class COverlay final : public QWidget {
public:
    explicit COverlay(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("focusFrame"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int t = CFocusFrame::Thickness();
        const QColor colour = palette().color(QPalette::Active, QPalette::Highlight);
        const QRect r = rect();
        // Four bars rather than a stroked rectangle: whole pixels at any scale.
        painter.fillRect(QRect(r.left(), r.top(), r.width(), t), colour);
        // QRect::bottom() is top + height - 1: with a height of 20 and t = 2 the bar starts at 19
        // - 2 + 1 = 18 and fills rows 18 and 19.
        painter.fillRect(QRect(r.left(), r.bottom() - t + 1, r.width(), t), colour);
        painter.fillRect(QRect(r.left(), r.top(), t, r.height()), colour);
        painter.fillRect(QRect(r.right() - t + 1, r.top(), t, r.height()), colour);
    }
};
} // namespace

CFocusFrame::CFocusFrame(QWidget* window) : QObject(window), m_window(window) {
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { Follow(now); });
    // The signal reports only later changes, so a control that already has the focus is picked up
    // here.
    Follow(QApplication::focusWidget());
}

CFocusFrame::~CFocusFrame() {
    if (m_framed)
        m_framed->removeEventFilter(this);
    // The overlay belongs to the framed control, not to this object, and would stay on it
    // otherwise.
    delete m_overlay;
}

int CFocusFrame::Thickness() {
    return 2;
}

void CFocusFrame::Follow(QWidget* now) {
    // Focus in another window leaves this one's frame where it was.
    if (now && now->window() != m_window)
        return;
    if (now == m_framed)
        return;
    if (m_framed)
        m_framed->removeEventFilter(this);
    delete m_overlay;
    m_framed = now;
    if (!now)
        return;
    m_overlay = new COverlay(now);
    m_overlay->setGeometry(now->rect());
    m_overlay->raise();
    m_overlay->show();
    now->installEventFilter(this);
}

bool CFocusFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_framed && m_overlay) {
        if (event->type() == QEvent::Resize)
            m_overlay->setGeometry(m_framed->rect());
        // A child shown later would lie over the frame.
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
            m_overlay->raise();
    }
    return QObject::eventFilter(watched, event);
}
