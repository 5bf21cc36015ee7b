/*
 * Marks a server's record, formats its line and hands it to the list under the record's id, either
 * unconditionally or only when the filter lets it pass.
 */
#include "app/ShowServer.h"

#include "app/Context.h"
#include "app/LineFilter.h"
#include "app/People.h"
#include "app/Settings.h"
#include "app/Views.h"
#include "servers/ServerLine.h"

void ShowServer(CVarnContext& ctx, CServerInfo* pInfo) {
    MarkRecord(ctx, *pInfo);
    char szLine[256];
    FormatServerLine(pInfo, szLine, sizeof szLine, ctx.settings.CountBots != 0);
    if (ctx.pView)
        ctx.pView->ShowLine(pInfo->m_id, szLine);
}

bool ShowIfPasses(CVarnContext& ctx, IListView& view, CServerInfo* pInfo) {
    // Marked before the filter is asked, so a record that is then rejected is marked too.
    MarkRecord(ctx, *pInfo);
    if (!PassesFilter(ctx, pInfo))
        return false;
    char szLine[256];
    FormatServerLine(pInfo, szLine, sizeof szLine, ctx.settings.CountBots != 0);
    view.ShowLine(pInfo->m_id, szLine);
    return true;
}
