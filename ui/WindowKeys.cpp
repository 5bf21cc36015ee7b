/*
 * Gives the main window its keyboard handling through one event filter on the window, the list's
 * view and the filter field. eventFilter passes a key press to the handler of the object it
 * arrived at, and true from the handler stops it there. A key that neither the handler nor the
 * widget uses can travel up to the parent, so WindowKey also serves keys first pressed in the list
 * or the field.
 */
#include "ui/WindowKeys.h"

#include "platform/qt/LineTable.h"
#include "platform/qt/LineTableModel.h"
#include "ui/WindowActions.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>

namespace {
// Alt with a letter is a button's shortcut; a hidden or disabled button's
// would otherwise type its letter into the field or move the list's caret.
bool IsAltLetter(const QKeyEvent* key) {
    // Ctrl is excluded because AltGr can be reported as Ctrl+Alt, and it types real characters.
    // Keys without text, such as Alt with an arrow, pass through.
    return (key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier) &&
           !key->text().isEmpty();
}
} // namespace

CWindowKeys::CWindowKeys(QWidget* window, CLineTable& list, QLineEdit* filter,
                         IWindowActions& actions)
    : QObject(window), m_pWindow(window), m_list(list), m_pFilter(filter), m_actions(actions) {
    // The window is also this object's parent, so the filter lives until the window goes.
    m_pWindow->installEventFilter(this);
    m_list.View()->installEventFilter(this);
    m_pFilter->installEventFilter(this);
}

bool CWindowKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    bool bUsed = false;
    if (watched == m_pFilter)
        bUsed = FilterKey(key);
    else if (watched == m_list.View())
        bUsed = ListKey(key);
    else if (watched == m_pWindow)
        bUsed = WindowKey(key);
    if (bUsed)
        key->accept();
    return bUsed;
}

bool CWindowKeys::WindowKey(QKeyEvent* key) {
    // Escape ends the wait for a slot, not the window.
    if (key->key() == Qt::Key_Escape && m_actions.StopSlotWait())
        return true;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Return connects to the selected line, as a double click does; no
        // button takes it, so it never starts, loads or quits by accident.
        // With Shift it spectates, with Ctrl it watches the QTV stream.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        // The keypad's Enter carries a modifier of its own, masked out above so that it matches
        // like Return. The comparisons are exact: Ctrl+Shift+Return connects like plain Return.
        if (m_list.View()->hasFocus()) {
            if (mods == Qt::ShiftModifier)
                m_actions.OnEnterWay(WayIn::Spectate);
            else if (mods == Qt::ControlModifier)
                m_actions.OnEnterWay(WayIn::WatchQtv);
            else
                m_actions.ConnectFromKeyboard();
        }
        // Used up even when the list has no focus, so that the press goes no further.
        return true;
    }
    // An exact match, so Ctrl+Shift+F is left alone.
    if (key->modifiers() != Qt::ControlModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_F:
        m_pFilter->setFocus(Qt::ShortcutFocusReason);
        m_pFilter->selectAll();
        return true;
    case Qt::Key_D:
        m_actions.OnFavourite();
        return true;
    case Qt::Key_I:
        m_actions.OnDetails();
        return true;
    default:
        return false;
    }
}

bool CWindowKeys::ListKey(QKeyEvent* key) {
    if (IsAltLetter(key))
        return true;
    if (key->matches(QKeySequence::Copy)) {
        m_actions.OnCopyAddress();
        return true;
    }
    if (ListEndKey(key))
        return true;
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
        m_actions.DeleteIfOffered();
        // The key counts as used even when the window does not offer deletion at the moment.
        return true;
    }
    return false;
}

bool CWindowKeys::FilterKey(QKeyEvent* key) {
    if (IsAltLetter(key))
        return true;
    // Escape works in steps: the first press ends a running wait and keeps the text, the next
    // clears the text, and with neither left to do the key goes on unhandled.
    if (key->key() == Qt::Key_Escape && m_actions.StopSlotWait())
        return true;
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
        !m_pFilter->text().isEmpty()) {
        m_pFilter->clear();
        return true;
    }
    if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier) {
        m_list.View()->setFocus(Qt::TabFocusReason);
        // A line already chosen and shown stays chosen; otherwise the first shown line is taken.
        // When the filter hides every line, only the focus moves.
        if (!m_actions.ChosenCaretRecord()) {
            const int first = FirstShownLine();
            if (first >= 0)
                ChooseLine(first);
        }
        return true;
    }
    return false;
}

bool CWindowKeys::ListEndKey(QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() != Qt::Key_Home && key->key() != Qt::Key_End) ||
        (mods != Qt::NoModifier && mods != Qt::ShiftModifier))
        return false;
    // The table's own Home and End walk the columns of one row; here they
    // mean the first and the last server shown, in the column of the caret.
    const int target = key->key() == Qt::Key_Home ? FirstShownLine() : LastShownLine();
    // With nothing shown the key is still used up, or the table would walk its columns after all.
    if (target < 0)
        return true;
    QTableView* table = m_list.View();
    const int caret = m_list.GetCaretIndex();
    // Without a current cell column() is -1, which becomes column 0.
    const int column = std::max(table->currentIndex().column(), 0);
    const QModelIndex to = m_list.Model()->index(target, column);
    QItemSelectionModel* selection = table->selectionModel();
    if (mods == Qt::ShiftModifier && caret >= 0) {
        const QModelIndex from = m_list.Model()->index(caret, column);
        // Moves the caret without touching the selection, which the next call then sets as a
        // whole.
        selection->setCurrentIndex(to, QItemSelectionModel::NoUpdate);
        selection->select(QItemSelection(from, to),
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        selection->setCurrentIndex(to,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    table->scrollTo(to);
    return true;
}

void CWindowKeys::ChooseLine(int index) {
    // The old selection is cleared first so that the new line ends up as the only one chosen.
    m_list.SetSel(-1, false);
    m_list.SetCaretIndex(index);
    m_list.SetSel(index, true);
    m_list.View()->scrollTo(m_list.Model()->index(index, 0));
}

// Hidden lines keep their numbers, so the answer is a line index and not a count: with 0 and 1
// hidden it is 2. Callers must expect -1 when no line is shown.
int CWindowKeys::FirstShownLine() const {
    for (int i = 0; i < m_list.GetCount(); ++i)
        if (m_list.IsLineShown(i))
            return i;
    return -1;
}

int CWindowKeys::LastShownLine() const {
    // An empty list starts at -1, skips the loop and gives -1 as well.
    for (int i = m_list.GetCount() - 1; i >= 0; --i)
        if (m_list.IsLineShown(i))
            return i;
    return -1;
}
