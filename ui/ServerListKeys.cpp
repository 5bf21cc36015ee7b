#include "ui/ServerListKeys.h"

#include <QKeyEvent>
#include <QListWidget>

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
    QListWidgetItem* current = m_pList->currentItem();
    if (!current || !current->isSelected())
        return false;
    m_onConnect();
    return true;
}
