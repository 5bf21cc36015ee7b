// The probe pass over the whole server list.
#include "app/Globals.h"
#include "app/Settings.h"
#include "servers/ServerList.h"
#include "ui/BrowserDlg.h"

#include <algorithm>

// Walks the list in order: each server is pinged if bPing is set, then queried, then shown if it
// passes the filter. Pumping messages lets g_bAbort change during the walk, so it is tested again
// between the ping and the query.
void CBrowserDlg::ProbeAll(int bPing) {
    const int nCount = g_ServerList.GetCount();
    if (nCount == 0) {
        if (!g_bAbort)
            SetStatus("No servers were found!");
        return;
    }
    m_ctlProgress.ShowWindow(SW_SHOW);
    // The bar's range is a 16-bit value.
    m_ctlProgress.SetRange(0, std::min(nCount, 0xffff));
    m_ctlProgress.SetPos(0);
    m_ctlProgress.SetStep(1);
    CServerList::POSITION pos = g_ServerList.GetHeadPosition();
    while (pos && !g_bAbort) {
        // GetNext also moves pos on, so pos already stands past pInfo while that server is probed.
        CServerInfo* pInfo = g_ServerList.GetNext(pos);
        if (bPing)
            g_ServerList.PingServer(pInfo, g_Settings.NbrPings, g_Settings.PingResp);
        PumpMessages();
        if (!g_bAbort) {
            g_ServerList.QueryServer(pInfo, g_Settings.QueryResp);
            PumpMessages();
            if (g_ServerList.PassesFilter(pInfo))
                g_ServerList.ShowServer(pInfo);
        }
        m_ctlProgress.StepIt();
    }
    m_ctlProgress.ShowWindow(SW_HIDE);
}
