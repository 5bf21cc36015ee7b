// The configuration sheet: seven pages of settings as tabs, with OK and
// Cancel. It works on copies; nothing is applied before OK.
#pragma once

#include "platform/os/BoxChoices.h"
#include "ui/FilteringPage.h"
#include "ui/GamePage.h"
#include "ui/MastersPage.h"
#include "ui/PeoplePage.h"
#include "ui/PingPage.h"
#include "ui/ProgramPage.h"
#include "ui/SourcesPage.h"

#include <QDialog>

class QPushButton;
class QShowEvent;
class QTabWidget;

class CConfigSheet : public QDialog {
    Q_OBJECT

public:
    explicit CConfigSheet(QWidget* parent = nullptr);
    ~CConfigSheet() override;

    // Runs the sheet modally; Ok or Cancel.
    Answer DoModal();
    // Shows the first tab with its page's values; runs once, when the sheet
    // is first shown.
    bool OnInitDialog();

    QTabWidget* TabControl() const { return m_pTabs; }
    CSheetPage* GetActivePage() const;
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

    CSourcesPage m_sourcesPage;
    CFilteringPage m_filteringPage;
    CGamePage m_gamePage;
    CPingPage m_pingPage;
    CProgramPage m_programPage;
    CMastersPage m_mastersPage;
    CPeoplePage m_peoplePage;

public slots:
    // OK: the shown page must give up its values first.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Ctrl+Tab and Ctrl+PgDown (back: Ctrl+Shift+Tab, Ctrl+PgUp) change the
    // page wherever the focus is, also on OK or in an edit.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddPage(CSheetPage* pPage);
    CSheetPage* PageAt(int index) const;
    void OnTabChanged(int index);

    QTabWidget* m_pTabs = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
    int m_nActive = -1;
    bool m_bInitialised = false;
};
