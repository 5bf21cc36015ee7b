/*
 * Carries a probe's result from a private copy back to the stored record and then to its line in
 * the view. ApplyProbedCopy returns the record that FollowRecordLine can be given next.
 */
#include "app/ProbedCopy.h"

#include "app/Context.h"
#include "app/LineFilter.h"
#include "app/People.h"
#include "app/Settings.h"
#include "app/Views.h"
#include "servers/ServerLine.h"
#include "servers/ServerList.h"

std::unique_ptr<CServerInfo> CopyForProbe(const CServerInfo& record) {
    return std::make_unique<CServerInfo>(record);
}

CServerInfo* ApplyProbedCopy(CVarnContext& ctx, const CServerInfo& copy) {
    CServerInfo* record = ctx.servers.GetServer(copy.m_id);
    // Ids are never given twice, so the address only guards a store that
    // changed its mind about what an id is.
    if (!record || !(record->m_addr == copy.m_addr))
        return nullptr;
    // The assignment overwrites the whole record, so this mark is carried across it, while
    // MarkRecord takes the favourite and friend marks from the lists again.
    const bool bLastJoined = record->m_bLastJoined;
    *record = copy;
    record->m_bLastJoined = bLastJoined;
    MarkRecord(ctx, *record);
    return record;
}

void FollowRecordLine(const CVarnContext& ctx, IListView& view, const CServerInfo& record) {
    int index = -1;
    for (int i = 0; i < view.LineCount() && index < 0; ++i)
        if (view.ServerOfLine(i) == record.m_id)
            index = i;
    // A record that fails the filter and has no line needs nothing done.
    if (!PassesFilter(ctx, &record)) {
        if (index >= 0)
            view.RemoveLine(index);
        return;
    }
    char line[256];
    FormatServerLine(&record, line, sizeof line, ctx.settings.CountBots != 0);
    if (index >= 0)
        view.UpdateLine(index, line);
    else
        view.ShowLine(record.m_id, line);
}
