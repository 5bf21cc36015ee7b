// Del: removes the selected lines and their records.
#include "app/Strings.h"
#include "platform/qt/MessageBox.h"
#include "servers/LineAddress.h"
#include "servers/ServerList.h"
#include "ui/BrowserDlg.h"
#include "ui/Resource.h"

#include <vector>

void CBrowserDlg::OnDel() {
    const int nSelected = m_ctlServerList.GetSelCount();
    if (nSelected == 0) {
        AfxMessageBox(LoadString(IDS_NO_SELECTION), MB_OK);
        return;
    }
    std::vector<int> indices(static_cast<std::size_t>(nSelected), 0);
    const int nLines = m_ctlServerList.GetSelItems(nSelected, indices.data());
    // Removing selected lines tells the window the selection changed, which
    // would set Refresh; Del leaves Refresh as it was.
    const bool bRefreshEnabled = m_btnRefresh.IsWindowEnabled();
    LockWindowUpdate();
    char szAddress[16];
    // Bottom up, so the indices still to come stay valid.
    for (int i = nLines - 1; i >= 0; --i) {
        const int index = indices[static_cast<std::size_t>(i)];
        FindServerOfLine(m_ctlServerList, index, szAddress);
        g_ServerList.RemoveServer(szAddress);
        m_ctlServerList.DeleteString(index);
    }
    UnlockWindowUpdate();
    indices.clear();
    m_btnRefresh.EnableWindow(bRefreshEnabled);
    m_btnDel.EnableWindow(false);
    m_btnSave.EnableWindow(m_ctlServerList.GetCount() > 0);
}
