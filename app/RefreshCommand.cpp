#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/Context.h"
#include "app/LineRecord.h"
#include "app/ProbeLoop.h"
#include "app/Settings.h"
#include "app/ShowServer.h"
#include "app/Strings.h"
#include "app/Views.h"
#include "platform/os/MessageBox.h"
#include "servers/ServerList.h"

#include <vector>

void RefreshSelected(CVarnContext& ctx) {
    CCommandScope scope(ctx.commands);
    if (!scope || !ctx.pView)
        return;
    IBrowserView& view = *ctx.pView;
    ctx.bStop = 0;
    const std::vector<int> selected = view.SelectedLines();
    if (selected.empty()) {
        ProgramBox(kNoSelectionText, BoxButtons::Ok);
        return;
    }
    view.EnterBusy();
    const ServerId caretId = view.ServerOfLine(view.CaretLine());
    view.ShowProgress(static_cast<int>(selected.size()));

    // Kept by id, not line number: the events served during the probes may
    // sort the lines again (a click on a heading). Bottom up, so that each
    // line is otherwise still where it was; the records are gathered in
    // list order, top line first.
    std::vector<ServerId> chosen;
    chosen.reserve(selected.size());
    for (const int index : selected)
        chosen.push_back(view.ServerOfLine(index));
    std::vector<CServerInfo*> records;
    view.BeginBulkChange();
    for (std::size_t k = chosen.size(); k-- > 0 && !ctx.bStop;) {
        CServerInfo* pInfo = ctx.servers.GetServer(chosen[k]);
        const int line = pInfo ? LineOfServer(view, chosen[k], selected[k]) : -1;
        if (line >= 0) {
            records.insert(records.begin(), pInfo);
            view.RemoveLine(line);
        }
    }
    view.EndBulkChange();

    bool bCaretShown = false;
    CProbeRun run(ProbeOptionsFromSettings(ctx.settings, true), view.Clock());
    for (CServerInfo* pInfo : records)
        run.Add(pInfo);
    RunProbes(
        run,
        [&](CServerInfo* pInfo) {
            if (ShowIfPasses(ctx, view, pInfo) && pInfo->m_id == caretId)
                bCaretShown = true;
            view.StepProgress();
        },
        &view, nullptr, &ctx.bStop);
    // The caret's server is found by its record, wherever later lines, or a
    // new order, moved it.
    if (bCaretShown) {
        const int line = LineOfServer(view, caretId);
        if (line >= 0)
            view.SelectLine(line);
    }

    view.HideProgress();
    view.LeaveBusy();
    ShowStatus(ctx, ctx.bStop ? "Refresh aborted!"
                              : "Refresh complete!" + Ipv6LeftOutNote(run.Ipv6LeftOut()));
    const bool bSelection = !view.SelectedLines().empty();
    view.EnableCommand(CommandButton::Refresh, bSelection);
    view.EnableCommand(CommandButton::Del, bSelection);
}
