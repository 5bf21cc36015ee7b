// The main window: command buttons, column heading, server list, progress bar
// and status line.
#pragma once

#include "platform/qt/ListBox.h"
#include "platform/qt/ProgressCtrl.h"
#include "platform/qt/Wnd.h"

#include <QDialog>
#include <QIcon>

class QLabel;
class QMenu;

class CBrowserDlg : public QDialog, public CWnd {
    Q_OBJECT

public:
    explicit CBrowserDlg(QWidget* parent = nullptr);
    ~CBrowserDlg() override;

    // Initialises the window, then runs it modally.
    int DoModal();
    BOOL OnInitDialog();

    // Commands.
    void OnStart();
    void OnRefresh();
    void OnConfigure();
    void OnAdd();
    void AddByAddress(const char* pszAddress);
    void OnDel();
    void OnLoad();
    void OnSave();
    void OnDblclkServerList();
    void OnSelchangeServerList();
    void OnSysCommand(unsigned nID);
    void OnTimer(int nIDEvent);
    void OnClose();
    void OnDestroy();

    void RefilterList();
    void ShowButtons(int nCmdShow);
    void ProbeAll(int bPing);

    // The window's own context menu with the About entry.
    QMenu* CreateContextMenu();
    QLabel* ColumnHeading() const { return m_pHeading; }

    CButton m_btnSave;
    CButton m_btnLoad;
    CButton m_btnDel;
    CButton m_btnAdd;
    CButton m_btnRefresh;
    CButton m_btnQuit;
    CButton m_btnConfigure;
    CButton m_btnStart;
    CProgressCtrl m_ctlProgress;
    CEdit m_ctlStatus;
    CListBox m_ctlServerList;
    QIcon m_hIcon;

protected:
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreateControls();
    void DoDataExchange();
    void CaptureLayout();
    void QueueAutomaticWork();
    void CloseStepsOfDestroy();

    QLabel* m_pHeading = nullptr;
    bool m_bEnded = false;
};

// The program's icon.
QIcon VarnIcon();
