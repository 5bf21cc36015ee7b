// Rebuilds the list box from the records in memory through the filter.
#include "app/Globals.h"
#include "platform/os/BoundedText.h"
#include "servers/ServerList.h"
#include "ui/BrowserDlg.h"

#include <string>
#include <vector>

void CBrowserDlg::RefilterList() {
    // The command buttons stay usable here, and each shown line pumps
    // messages, so a nested Del or Load could delete the records of a walk
    // in progress. The lines are therefore made first and shown afterwards.
    std::vector<std::string> lines;
    char szLine[256];
    CServerList::POSITION pos = g_ServerList.GetHeadPosition();
    while (pos && !g_bAbort) {
        const CServerInfo* pInfo = g_ServerList.GetNext(pos);
        if (g_ServerList.PassesFilter(pInfo)) {
            g_ServerList.FormatServerLine(pInfo, szLine, sizeof szLine);
            lines.emplace_back(szLine);
        }
    }
    LockWindowUpdate();
    m_ctlServerList.ResetContent();
    for (const std::string& line : lines) {
        if (g_bAbort)
            break;
        m_ctlServerList.AddString(line.c_str());
        PumpMessages();
    }
    UnlockWindowUpdate();
    if (!g_bAbort) {
        char szText[256];
        FormatText(szText, sizeof szText, "%d servers in memory, %d passed filter checks.",
                   g_ServerList.GetCount(), m_ctlServerList.GetCount());
        SetStatus(szText);
    }
}
