/*
 * Probes copies of the records behind the shown lines and carries finished results back to the
 * store and the view. The constructor queues the copies; ApplyFinished is then called repeatedly
 * as the run goes on.
 */
#include "app/WatchProbe.h"

#include "app/Context.h"
#include "app/LineRecord.h"
#include "app/People.h"
#include "app/PeopleAlerts.h"
#include "app/ProbedCopy.h"
#include "app/Settings.h"
#include "app/Views.h"

CWatchProbe::CWatchProbe(CVarnContext& ctx, const IListView& view, const ProbeOptions& options,
                         CPacedClock& clock)
    : m_ctx(ctx), m_run(options, clock) {
    for (int i = 0; i < view.LineCount(); ++i) {
        if (const CServerInfo* record = RecordOfLine(ctx.servers, view, i)) {
            m_copies.push_back(CopyForProbe(*record));
            // The run gets a plain pointer. Growing m_copies moves only the unique_ptrs, so the
            // copy's address holds.
            m_run.Add(m_copies.back().get());
        }
    }
}

// Defined here because the header only forward-declares CServerInfo, and deleting the copies needs
// the full type.
CWatchProbe::~CWatchProbe() = default;

int CWatchProbe::ApplyFinished(IListView& view, bool bNotify) {
    int n = 0;
    for (const CServerInfo* copy : m_run.TakeCompleted()) {
        CServerInfo* record = ApplyProbedCopy(m_ctx, *copy);
        // Without a record to take the result, there is no count, alert or line update, so Applied
        // can end below Total.
        if (!record)
            continue;
        ++n;
        if (bNotify)
            m_ctx.peopleAlerts.Look(*record, m_ctx.friends, m_ctx.settings.NotifyCount,
                                    m_ctx.settings.CountBots != 0);
        FollowRecordLine(m_ctx, view, *record);
    }
    m_nApplied += n;
    return n;
}
