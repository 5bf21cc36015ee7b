/*
 * Drops user input for one window by filtering the events of the whole application. SetBlocked
 * puts the filter on or takes it off, eventFilter sorts events by type, and BelongsToWindow
 * decides whether the receiver is part of the window. Event types not listed pass untouched.
 */
#include "ui/InputBlocker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

CInputBlocker::CInputBlocker(QWidget* window) : QObject(window), m_pWindow(window) {}

CInputBlocker::~CInputBlocker() {
    SetBlocked(false);
}

void CInputBlocker::SetBlocked(bool bBlocked) {
    // Asking twice for the same state changes nothing. Without an application object there is
    // nothing to filter, and the flag stays as it was.
    if (bBlocked == m_bBlocked || !QCoreApplication::instance())
        return;
    m_bBlocked = bBlocked;
    // On the application, since input reaches the window's children directly.
    if (bBlocked)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

bool CInputBlocker::BelongsToWindow(QObject* object) const {
    // The walk goes past window borders, so a dialog whose parent is the window is blocked with
    // it. Objects that are not widgets give false.
    for (QWidget* w = qobject_cast<QWidget*>(object); w; w = w->parentWidget())
        if (w == m_pWindow)
            return true;
    return false;
}

bool CInputBlocker::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taken as the widget's own key, so no shortcut fires for it; the key
        // press that follows is dropped below.
        if (BelongsToWindow(watched)) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // True ends the event here; false lets it go on to its receiver.
        return BelongsToWindow(watched);
    default:
        return false;
    }
}
