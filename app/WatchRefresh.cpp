/*
 * Collects the records behind the view's lines, probes them as one run while it holds the command
 * scope, and afterwards refilters the list. Each record that the run reports back is marked and,
 * if notifying is on, looked at for alerts.
 */
#include "app/WatchRefresh.h"

#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/LineRecord.h"
#include "app/People.h"
#include "app/PeopleAlerts.h"
#include "app/ProbeLoop.h"
#include "app/Settings.h"
#include "app/Views.h"
#include "platform/os/RunControl.h"

#include <vector>

bool RefreshWatched() {
    {
        CCommandScope scope;
        if (!scope || !g_pView)
            return false;
        g_bAbort = 0;
        std::vector<CServerInfo*> records;
        for (int i = 0; i < g_pView->LineCount(); ++i) {
            if (CServerInfo* info = RecordOfLine(*g_pView, i))
                records.push_back(info);
        }
        // What the user saw before the refresh is the mark to compare with;
        // alerts of earlier commands are not told late.
        g_PeopleAlerts.TakeAlerts();
        CProbeRun run(ProbeOptionsFromSettings(false));
        for (CServerInfo* info : records)
            run.Add(info);
        RunProbes(
            run,
            [](CServerInfo* info) {
                MarkRecord(*info);
                if (g_Settings.Notify)
                    g_PeopleAlerts.Look(*info, g_Friends, g_Settings.NotifyCount);
            },
            false);
        // Still true, because the refresh did start; an abort only skips the refilter below.
        if (g_bAbort)
            return true;
    }
    // The block above has ended, so the command scope is released before the list is rebuilt.
    RefilterList();
    return true;
}
