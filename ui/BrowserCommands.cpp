// The main window's buttons and list, routed to the commands.
#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "ui/AddressDlg.h"
#include "ui/BrowserDlg.h"
#include "ui/VarnProp.h"

#include <cstring>

void CBrowserDlg::OnStart() {
    if (CommandRunning()) {
        // Stop: the running command notices the flag, ends and enables the
        // button again.
        RequestStop();
        m_btnStart.EnableWindow(false);
        m_btnStart.SetWindowText("&Start");
        return;
    }
    StartUpdateRun();
}

void CBrowserDlg::OnRefresh() {
    RefreshSelected();
}

void CBrowserDlg::OnAdd() {
    if (CommandRunning())
        return;
    CAddressDlg dlg(nullptr);
    char szAddress[20];
    std::memset(szAddress, 0, sizeof szAddress);
    if (dlg.DoModal() != IDOK)
        return;
    dlg.GetAddress(szAddress, sizeof szAddress);
    AddByAddress(szAddress);
}

void CBrowserDlg::OnDel() {
    DeleteSelected();
}

void CBrowserDlg::OnLoad() {
    LoadList();
}

void CBrowserDlg::OnSave() {
    SaveList();
}

void CBrowserDlg::OnConfigure() {
    if (CommandRunning())
        return;
    CVarnProp sheet(nullptr);
    g_bAbort = 0;
    g_Settings.ToSheet(sheet);
    if (sheet.DoModal() != IDOK)
        return;
    g_Settings.FromSheet(sheet);
    g_Settings.Save();
    RefilterList();
}

void CBrowserDlg::OnDblclkServerList() {
    if (ConnectToCaret())
        close();
}
