// The part of Add that runs once the address dialog has produced an address.
#include "app/Globals.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "servers/LineAddress.h"
#include "servers/ServerList.h"
#include "ui/BrowserDlg.h"

#include <cstring>

void CBrowserDlg::AddByAddress(const char* pszAddress) {
    g_bAbort = 0;
    if (!pszAddress)
        return;
    g_ServerList.AddServer(pszAddress);
    CServerInfo* pInfo = g_ServerList.FindServer(pszAddress);
    if (!pInfo)
        return;
    // A server added again gets one fresh line, not a second one beside the
    // old.
    char szLineAddress[16];
    for (int i = m_ctlServerList.GetCount() - 1; i >= 0; --i)
        if (FindServerOfLine(m_ctlServerList, i, szLineAddress) == pInfo)
            m_ctlServerList.DeleteString(i);
    g_ServerList.QueryServer(pInfo, g_Settings.QueryResp);
    char szLine[256];
    if (g_ServerList.PassesFilter(pInfo)) {
        g_ServerList.FormatServerLine(pInfo, szLine, sizeof szLine);
        m_ctlServerList.AddString(szLine);
    } else {
        FormatText(szLine, sizeof szLine, "Successfully added, but %s failed the filter checks",
                   pszAddress);
        SetStatus(szLine);
    }
    m_btnSave.EnableWindow(m_ctlServerList.GetCount() > 0);
}
