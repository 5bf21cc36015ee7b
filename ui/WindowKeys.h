// The main window's keys: Return and its ways in, Escape for a slot wait,
// Ctrl+F, Ctrl+D and Ctrl+I anywhere in the window; Home, End, Delete and
// Copy in the list; Escape and Down in the quick filter. It watches the
// window, the list and the filter, and acts through the window's actions.
#pragma once

#include <QObject>

class CLineTable;
class IWindowActions;
class QEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

class CWindowKeys : public QObject {
    Q_OBJECT

public:
    CWindowKeys(QWidget* window, CLineTable& list, QLineEdit* filter, IWindowActions& actions);

    // The window's own keys, wherever the focus is; true when the key was
    // one of them.
    bool WindowKey(QKeyEvent* key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ListKey(QKeyEvent* key);
    // Home and End in the list: the first and the last server shown (Shift
    // selects up to it).
    bool ListEndKey(QKeyEvent* key);
    bool FilterKey(QKeyEvent* key);
    // Puts the caret on the line alone and scrolls it into view.
    void ChooseLine(int index);
    int FirstShownLine() const;
    int LastShownLine() const;

    QWidget* m_pWindow;
    CLineTable& m_list;
    QLineEdit* m_pFilter;
    IWindowActions& m_actions;
};
