#include "app/Commands.h"
#include "app/Globals.h"
#include "app/LineFilter.h"
#include "app/Settings.h"
#include "app/ShowServer.h"
#include "app/Views.h"
#include "probe/OneServerProbes.h"
#include "servers/ServerList.h"

void ProbeAll(int bPing) {
    const int nCount = g_ServerList.GetCount();
    if (nCount == 0) {
        if (!g_bAbort)
            SetStatus("No servers were found!");
        return;
    }
    g_pView->ShowProgress(nCount);
    CServerList::POSITION pos = g_ServerList.GetHeadPosition();
    while (pos && !g_bAbort) {
        CServerInfo* pInfo = g_ServerList.GetNext(pos);
        if (bPing)
            PingServer(pInfo, g_Settings.NbrPings, g_Settings.PingResp);
        PumpMessages();
        if (!g_bAbort) {
            QueryServer(pInfo, g_Settings.QueryResp);
            PumpMessages();
            if (PassesFilter(pInfo))
                ShowServer(pInfo);
        }
        g_pView->StepProgress();
    }
    g_pView->HideProgress();
}
