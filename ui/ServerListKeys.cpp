#include "ui/ServerListKeys.h"

#include <QKeyEvent>
#include <QListWidget>

#include <algorithm>

CServerListKeys::CServerListKeys(QListWidget* list, std::function<void()> onConnect)
    : QObject(list), m_pList(list), m_onConnect(std::move(onConnect)) {
    list->installEventFilter(this);
}

bool CServerListKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_pList || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // Only a chosen line connects; otherwise the key keeps its old meaning.
    // Without a current row the caret is the top line, as the list box says.
    QListWidgetItem* caret = m_pList->item(std::max(m_pList->currentRow(), 0));
    if (!caret || !caret->isSelected())
        return false;
    m_onConnect();
    return true;
}
