#include "app/PeopleCommands.h"

#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/Context.h"
#include "app/LineRecord.h"
#include "app/People.h"
#include "app/Settings.h"
#include "app/Views.h"
#include "platform/os/BoundedText.h"
#include "servers/ServerLine.h"
#include "servers/ServerList.h"

#include <chrono>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {
// A failed write, or one declined for a file that could not be read (no
// error then).
void TellWriteFailure(const CVarnContext& ctx, const std::string& path, int nError) {
    ShowStatus(ctx, nError == 0 ? path + " was kept as it is: the change is not saved."
                                : path + " could not be written: " + std::strerror(nError));
}
// The lines of the records take their new marks: each goes to its place in
// an order that puts favourites first, and one no longer a favourite leaves
// a list of favourites only. The other filters are not asked again, so no
// other line comes or goes.
void ShowMarkedAnew(const CVarnContext& ctx, IListView& view,
                    const std::vector<CServerInfo*>& records) {
    // Otherwise the lines stay where they are: the mark is read off the
    // record when a line is drawn. A running command may be walking the
    // lines by index; it shows them anew itself.
    if ((!ctx.settings.FavOnly && !ctx.settings.FavFirst) || CommandRunning(ctx.commands))
        return;
    char szLine[256];
    for (CServerInfo* info : records) {
        for (int i = view.LineCount() - 1; i >= 0; --i) {
            if (view.ServerOfLine(i) != info->m_id)
                continue;
            view.RemoveLine(i);
            if (ctx.settings.FavOnly && !info->m_bFavourite)
                break;
            FormatServerLine(info, szLine, sizeof szLine, ctx.settings.CountBots != 0);
            view.SelectLine(view.ShowLine(info->m_id, szLine));
            break;
        }
    }
}
} // namespace

void ToggleFavouriteSelected(CVarnContext& ctx) {
    if (!ctx.pView)
        return;
    std::vector<CServerInfo*> chosen;
    for (int index : ctx.pView->SelectedLines()) {
        if (CServerInfo* info = RecordOfLine(ctx.servers, *ctx.pView, index))
            chosen.push_back(info);
    }
    if (chosen.empty())
        return;
    bool bAll = true;
    for (const CServerInfo* info : chosen)
        bAll = bAll && ctx.favourites.Contains(info->m_addr);
    int nFull = 0; // not marked: the list holds all it may
    for (CServerInfo* info : chosen) {
        if (bAll)
            ctx.favourites.Remove(info->m_addr);
        else if (!ctx.favourites.Add(info->m_addr) && !ctx.favourites.Contains(info->m_addr))
            ++nFull;
        MarkRecord(ctx, *info);
    }
    int nError = 0;
    const bool bSaved = SaveFavourites(ctx, &nError);
    ShowMarkedAnew(ctx, *ctx.pView, chosen);
    if (!bSaved) {
        TellWriteFailure(ctx, FavouritesPath(ctx.settings), nError);
        return;
    }
    const int nChosen = static_cast<int>(chosen.size());
    ShowStatus(
        ctx, nFull > 0 ? FormatString("The favourites are full (%d servers): %d of %d not marked.",
                                      static_cast<int>(CFavourites::kMaxFavourites), nFull, nChosen)
                       : FormatString(bAll ? "%d servers are favourites no more."
                                           : "%d favourites marked.",
                                      nChosen));
}

void ShowRecentServers(CVarnContext& ctx) {
    CCommandScope scope(ctx.commands);
    if (!scope || !ctx.pView)
        return;
    std::vector<JoinedLine> lines;
    char szLine[256];
    for (const JoinEntry& join : ctx.joinHistory.LatestJoins()) {
        CServerInfo* info = ctx.servers.AddServer(join.address);
        if (!info)
            continue;
        MarkRecord(ctx, *info);
        FormatServerLine(info, szLine, sizeof szLine, ctx.settings.CountBots != 0);
        lines.push_back({szLine, info->m_id, join.time});
    }
    ctx.pView->ShowJoinedLines(std::move(lines));
    FormatText(szLine, sizeof szLine, "%d recently joined servers shown.", ctx.pView->LineCount());
    ShowStatus(ctx, szLine);
    if (ctx.pView->LineCount() > 0)
        ctx.pView->EnableCommand(CommandButton::Save, true);
}

void RecordJoin(CVarnContext& ctx, const CServerInfo& info) {
    JoinEntry entry;
    entry.address = info.m_addr;
    entry.name = info.m_strHostName;
    entry.mod = info.m_strModName;
    // The time of the window's clock, which a test may set.
    const WallTime now = ctx.pView ? ctx.pView->Clock().WallNow() : WallTime{};
    entry.time = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    ctx.joinHistory.Record(std::move(entry));
    for (CServerList::POSITION pos = ctx.servers.GetHeadPosition(); pos;) {
        CServerInfo* other = ctx.servers.GetNext(pos);
        other->m_bLastJoined = other->m_addr == info.m_addr;
    }
    int nError = 0;
    if (!SaveJoinHistory(ctx, &nError))
        TellWriteFailure(ctx, JoinHistoryPath(ctx.settings), nError);
}
