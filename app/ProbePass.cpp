/*
 * Probes every server of the list and shows each one that passes the filter as it finishes. The
 * result counts the finished records, shown or not.
 */
#include "app/Commands.h"
#include "app/Context.h"
#include "app/ProbeLoop.h"
#include "app/ShowServer.h"
#include "app/Views.h"
#include "servers/ServerList.h"

int ProbeAll(CVarnContext& ctx, int bPing) {
    const int nCount = ctx.servers.GetCount();
    if (nCount == 0) {
        // A list left empty by a stop is not reported as a search that found nothing.
        if (!ctx.bStop)
            ShowStatus(ctx, "No servers were found!");
        return 0;
    }
    IBrowserView& view = *ctx.pView;
    view.ShowProgress(nCount);
    CProbeRun run(ProbeOptionsFromSettings(ctx.settings, bPing != 0), view.Clock());
    for (CServerList::POSITION pos = ctx.servers.GetHeadPosition(); pos;)
        run.Add(ctx.servers.GetNext(pos));
    int nDone = 0;
    // No driver is passed, so RunProbes uses its own, which heeds ctx.bStop.
    RunProbes(
        run,
        [&](CServerInfo* pInfo) {
            ShowIfPasses(ctx, view, pInfo);
            view.StepProgress();
            ++nDone;
        },
        &view, nullptr, &ctx.bStop);
    view.HideProgress();
    return nDone;
}
