// The configuration sheet: seven pages of settings as tabs, with OK and
// Cancel. It works on copies; nothing is applied before OK.
#pragma once

#include "platform/os/BoxChoices.h"
#include "ui/VarnProp1.h"
#include "ui/VarnProp2.h"
#include "ui/VarnProp3.h"
#include "ui/VarnProp4.h"
#include "ui/VarnProp5.h"
#include "ui/VarnProp6.h"
#include "ui/VarnProp7.h"

#include <QDialog>

class QPushButton;
class QShowEvent;
class QTabWidget;

class CVarnProp : public QDialog {
    Q_OBJECT

public:
    explicit CVarnProp(QWidget* parent = nullptr);
    ~CVarnProp() override;

    // Runs the sheet modally; Ok or Cancel.
    Answer DoModal();
    // Shows the first tab with its page's values; runs once, when the sheet
    // is first shown.
    bool OnInitDialog();

    QTabWidget* TabControl() const { return m_pTabs; }
    CVarnPage* GetActivePage() const;
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

    CVarnProp1 m_Page1;
    CVarnProp2 m_Page2;
    CVarnProp3 m_Page3;
    CVarnProp4 m_Page4;
    CVarnProp5 m_Page5;
    CVarnProp6 m_Page6;
    CVarnProp7 m_Page7;

public slots:
    // OK: the shown page must give up its values first.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Ctrl+Tab and Ctrl+PgDown (back: Ctrl+Shift+Tab, Ctrl+PgUp) change the
    // page wherever the focus is, also on OK or in an edit.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddPage(CVarnPage* pPage);
    CVarnPage* PageAt(int index) const;
    void OnTabChanged(int index);

    QTabWidget* m_pTabs = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
    int m_nActive = -1;
    bool m_bInitialised = false;
};
