#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/Context.h"
#include "app/LineFilter.h"
#include "app/ListTotals.h"
#include "app/People.h"
#include "app/Settings.h"
#include "app/Views.h"
#include "platform/os/BoundedText.h"
#include "servers/ServerLine.h"
#include "servers/ServerList.h"

#include <string>
#include <utility>
#include <vector>

void RefilterList(CVarnContext& ctx) {
    CCommandScope scope(ctx.commands);
    if (!scope || !ctx.pView)
        return;
    // The friends, the favourites and the bots' choice may have changed.
    ApplyPeopleSettings(ctx);
    // Nothing is probed and nothing pumps: the lines are made from memory and
    // shown in one change.
    std::vector<std::pair<std::string, ServerId>> lines;
    lines.reserve(static_cast<std::size_t>(ctx.servers.GetCount()));
    char szLine[256];
    for (CServerList::POSITION pos = ctx.servers.GetHeadPosition(); pos && !ctx.bStop;) {
        CServerInfo* pInfo = ctx.servers.GetNext(pos);
        if (PassesFilter(ctx, pInfo)) {
            FormatServerLine(pInfo, szLine, sizeof szLine, ctx.settings.CountBots != 0);
            lines.emplace_back(szLine, pInfo->m_id);
        }
    }
    ctx.pView->ReplaceLines(std::move(lines));
    if (!ctx.bStop) {
        FormatListTotals(szLine, sizeof szLine, ctx.servers.GetCount(), ctx.pView->LineCount(),
                         CountNonGames(ctx.servers));
        ShowStatus(ctx, szLine);
    }
}
