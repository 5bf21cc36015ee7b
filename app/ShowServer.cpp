#include "app/ShowServer.h"

#include "app/Globals.h"
#include "app/LineFilter.h"
#include "app/People.h"
#include "app/Views.h"
#include "servers/ServerLine.h"

void ShowServer(CServerInfo* pInfo) {
    MarkRecord(*pInfo);
    char szLine[256];
    FormatServerLine(pInfo, szLine, sizeof szLine);
    if (g_pView)
        g_pView->ShowLine(pInfo->m_id, szLine);
}

bool ShowIfPasses(IListView& view, CServerInfo* pInfo) {
    MarkRecord(*pInfo);
    if (!PassesFilter(pInfo))
        return false;
    char szLine[256];
    FormatServerLine(pInfo, szLine, sizeof szLine);
    view.ShowLine(pInfo->m_id, szLine);
    return true;
}
