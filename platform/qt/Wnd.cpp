/*
 * Passes window operations on to an attached QWidget and does without when there is none.
 * SetWindowText keeps the bytes and calls the virtual ApplyText, through which buttons and edits
 * show them as their own text and other widgets as the window title. The cursor functions stand
 * apart from the wrappers and share one registered window and one current cursor.
 */
#include "platform/qt/Wnd.h"

#include "platform/os/BoundedText.h"
#include "platform/qt/DisplayText.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <cstring>

void CWnd::ShowWindow(bool bShow) {
    if (m_pWidget)
        m_pWidget->setVisible(bShow);
}

bool CWnd::IsWindowVisible() const {
    return m_pWidget && m_pWidget->isVisible();
}

void CWnd::EnableWindow(bool bEnable) {
    if (m_pWidget)
        m_pWidget->setEnabled(bEnable);
}

bool CWnd::IsWindowEnabled() const {
    return m_pWidget && m_pWidget->isEnabled();
}

void CWnd::SetWindowText(const char* text) {
    m_text = text ? text : "";
    m_bTextSet = true;
    ApplyText(m_text.c_str());
}

int CWnd::GetWindowText(char* buffer, int nMax) const {
    if (!buffer || nMax <= 0)
        return 0;
    std::string current = m_text;
    // The widget is asked only while SetWindowText has not run; toLatin1 then gives one byte for
    // each character.
    if (!m_bTextSet && m_pWidget) {
        if (auto* button = qobject_cast<QAbstractButton*>(m_pWidget))
            current = button->text().toLatin1().toStdString();
        else if (auto* edit = qobject_cast<QLineEdit*>(m_pWidget))
            current = edit->text().toLatin1().toStdString();
        else
            current = m_pWidget->windowTitle().toLatin1().toStdString();
    }
    CopyText(buffer, static_cast<std::size_t>(nMax), current.c_str());
    // Counted after the cut: "server" with an nMax of 4 gives "ser" and 3.
    return static_cast<int>(std::strlen(buffer));
}

void CWnd::ApplyText(const char* text) {
    if (m_pWidget)
        m_pWidget->setWindowTitle(ToDisplayText(text));
}

void CWnd::LockWindowUpdate() {
    // This is a flag and not a count, so one UnlockWindowUpdate undoes several locks.
    if (m_pWidget)
        m_pWidget->setUpdatesEnabled(false);
}

void CWnd::UnlockWindowUpdate() {
    if (m_pWidget)
        m_pWidget->setUpdatesEnabled(true);
}

void CButton::ApplyText(const char* text) {
    if (auto* button = qobject_cast<QAbstractButton*>(m_pWidget))
        button->setText(ToDisplayText(text));
}

void CEdit::ApplyText(const char* text) {
    if (auto* edit = qobject_cast<QLineEdit*>(m_pWidget)) {
        edit->setText(ToDisplayText(text));
        // setText leaves the cursor at the end, which would scroll a long text past its beginning.
        edit->setCursorPosition(0);
    }
}

namespace {
// Becomes null by itself when the window is destroyed; SetCursor then only records the cursor.
QPointer<QWidget> g_cursorWindow;
WindowCursor g_currentCursor = WindowCursor::None;
} // namespace

void RegisterCursorWindow(QWidget* window) {
    g_cursorWindow = window;
}

void SetCursor(WindowCursor cursor) {
    g_currentCursor = cursor;
    if (!g_cursorWindow)
        return;
    // None shows the arrow too; only Busy looks different.
    const QCursor shape(cursor == WindowCursor::Busy ? Qt::BusyCursor : Qt::ArrowCursor);
    g_cursorWindow->setCursor(shape);
    // Controls such as edits bring cursors of their own; the one cursor wins.
    for (QWidget* child : g_cursorWindow->findChildren<QWidget*>())
        child->setCursor(shape);
}

WindowCursor CurrentCursor() {
    return g_currentCursor;
}
