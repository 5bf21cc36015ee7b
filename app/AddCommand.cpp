#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/OneServerProbes.h"
#include "app/Settings.h"
#include "app/ShowServer.h"
#include "app/Views.h"
#include "platform/os/BoundedText.h"
#include "platform/os/RunControl.h"
#include "servers/ServerList.h"

void AddByAddress(const char* pszAddress) {
    CCommandScope scope;
    if (!scope || !g_pView)
        return;
    IBrowserView& view = *g_pView;
    g_bAbort = 0;
    if (!pszAddress)
        return;
    CServerInfo* pInfo = g_ServerList.AddServer(pszAddress);
    if (!pInfo) {
        char szText[128];
        FormatText(szText, sizeof szText, "%.24s is no server address (a.b.c.d or a.b.c.d:port)",
                   pszAddress);
        SetStatus(szText);
        return;
    }
    // A server added again gets one fresh line, not a second one beside the
    // old.
    for (int i = view.LineCount() - 1; i >= 0; --i)
        if (view.ServerOfLine(i) == pInfo->m_id)
            view.RemoveLine(i);
    QueryServer(pInfo, g_Settings.QueryResp);
    char szLine[256];
    if (ShowIfPasses(view, pInfo)) {
        FormatText(szLine, sizeof szLine,
                   pInfo->m_bNoResponse ? "%s added, but it did not answer" : "%s added",
                   ServerText(pInfo->m_addr).c_str());
        SetStatus(szLine);
    } else {
        FormatText(szLine, sizeof szLine, "Successfully added, but %s failed the filter checks",
                   ServerText(pInfo->m_addr).c_str());
        SetStatus(szLine);
    }
    view.EnableCommand(CommandButton::Save, view.LineCount() > 0);
}
