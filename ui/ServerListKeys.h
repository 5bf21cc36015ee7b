// Return and Enter on the server list: connect to the selected caret line,
// as the double-click does, instead of pressing the window's default button.
#pragma once

#include <QObject>

#include <functional>

class QListWidget;

class CServerListKeys : public QObject {
public:
    CServerListKeys(QListWidget* list, std::function<void()> onConnect);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* m_pList;
    std::function<void()> m_onConnect;
};
