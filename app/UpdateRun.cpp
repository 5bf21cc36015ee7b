// Start as one run: the list sources (one after another), every master and
// the probe run on one driver, each address probed as soon as it arrives.
// The store ends in the order a run of one part after another gives, so the
// saved list stays as it was; the lines need nothing, for the window orders
// them by their texts in the end. The lines of the list stay through the
// run, each following its record as it is probed.
#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/Context.h"
#include "app/FetchMasters.h"
#include "app/FetchSources.h"
#include "app/LineRecord.h"
#include "app/ListSources.h"
#include "app/ListTotals.h"
#include "app/People.h"
#include "app/ProbeLoop.h"
#include "app/ProbedCopy.h"
#include "app/ProxyRoutes.h"
#include "app/RunDriver.h"
#include "app/RunFailures.h"
#include "app/Settings.h"
#include "app/Views.h"
#include "platform/os/BoundedText.h"
#include "servers/ServerList.h"
#include "sources/MasterQuery.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// The records of one Start. They are made as the addresses arrive, in
// whatever order the sources and masters answer; the order they would have
// been added in is kept beside them and given to the store at the end.
class CGathered {
public:
    // The copies live in storage that outlasts the probe run.
    CGathered(CVarnContext& ctx, CProbeRun& probes,
              std::vector<std::unique_ptr<CServerInfo>>& copies)
        : m_ctx(ctx), m_probes(probes), m_copies(copies) {
        for (CServerList::POSITION pos = m_ctx.servers.GetHeadPosition(); pos;)
            m_known.push_back(m_ctx.servers.GetNext(pos));
    }

    // A source was read to its end or a master answered: the store's own
    // records are probed too, as the probe pass after the gathering did.
    void MarkRead() { m_bRead = true; }
    bool Read() const { return m_bRead; }

    // Addresses in the order received; the order of the store at the end
    // is read back from the sources and the masters then. The family a
    // master tells goes into the records it made, so that they are asked
    // their own query alone; what a list told of a server holds until it
    // answers.
    void Deliver(const std::vector<ServerAddress>& addresses,
                 ProtocolFamily family = ProtocolFamily::Unknown,
                 const std::function<void(CServerInfo&)>& fill = {}) {
        if (addresses.empty())
            return;
        MarkRead();
        std::vector<CServerInfo*> made;
        for (const ServerAddress& address : addresses) {
            // A repeat, or a record the store had already: a master that
            // lists it still tells its family, as for a record made here.
            if (CServerInfo* known = m_ctx.servers.FindServer(address)) {
                NoteListedFamily(known, family);
                continue;
            }
            if (CServerInfo* info = m_ctx.servers.AddServer(address)) {
                NoteListedFamily(info, family);
                if (fill)
                    fill(*info);
                m_made.insert(info->m_id);
                made.push_back(info);
            }
        }
        // The newest first, as the store is probed from its head.
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            m_probes.Add(*it);
        QueueKnown();
    }

    // Once something was read, the records the store had already follow
    // the first addresses into the probe run, as they followed the new
    // ones from the store's head. Called after each turn's deliveries.
    void QueueKnown() {
        if (!m_bRead || m_bKnownQueued)
            return;
        m_bKnownQueued = true;
        // Copies: a probe clears what a query tells from its first send on,
        // and these records have lines in view all the while.
        for (CServerInfo* info : m_known) {
            m_copies.push_back(CopyForProbe(*info));
            m_copyOf.insert(m_copies.back().get());
            m_probes.Add(m_copies.back().get());
        }
    }

    // The store's record of what finished: a copy's record takes what the
    // copy found.
    CServerInfo* RecordOf(CServerInfo* finished) const {
        return m_copyOf.count(finished) ? ApplyProbedCopy(m_ctx, *finished) : finished;
    }

    // Puts the records made by this run at the store's head in the order
    // of first arrival in the fixed order (the sources, then master 1's
    // servers, master 2's, ...), newest first as adding them would have.
    void FixStoreOrder(const CSourceSet& sources, const std::vector<CMasterQuery*>& masters) {
        std::unordered_set<ServerId> moved;
        const auto place = [&](const ServerAddress& address) {
            const CServerInfo* info = m_ctx.servers.FindServer(address);
            if (info && m_made.count(info->m_id) && moved.insert(info->m_id).second)
                m_ctx.servers.MoveToHead(info->m_id);
        };
        for (const ServerAddress& address : sources.AddressesInOrder())
            place(address);
        for (const CMasterQuery* query : masters)
            for (const ServerAddress& address : query->Servers())
                place(address);
    }

private:
    CVarnContext& m_ctx;
    CProbeRun& m_probes;
    std::vector<CServerInfo*> m_known;
    std::vector<std::unique_ptr<CServerInfo>>& m_copies;
    std::unordered_set<const CServerInfo*> m_copyOf;
    std::unordered_set<ServerId> m_made;
    bool m_bRead = false;
    bool m_bKnownQueued = false;
};

// Returns how many IPv6 servers the probes left out.
int RunOverlapped(CVarnContext& ctx, IBrowserView& view) {
    CRunDriver driver(view.Clock(), &ctx.bStop);
    std::vector<std::unique_ptr<CServerInfo>> copies;
    CProbeRun probes(ProbeOptionsFromSettings(ctx.settings, true), view.Clock());
    CGathered gathered(ctx, probes, copies);

    const std::vector<std::unique_ptr<CMasterQuery>> owned =
        MakeEnabledMasterQueries(ctx.settings, view.Clock());
    std::vector<CMasterQuery*> masters;
    for (const auto& query : owned) {
        masters.push_back(query.get());
        driver.Add(*query);
    }
    std::vector<std::size_t> taken(masters.size(), 0);
    CMasterReport report(view, masters, true, ctx.runFailures);
    driver.Add(probes);
    CSourceSet sources(view, driver, ctx.runFailures, ctx.settings);

    // The status line tells of the sources, then of the masters, then of
    // the probing, as when they ran one after another.
    bool bGathered = false;
    CProbeStatus probeStatus(view);
    const auto afterTurn = [&] {
        sources.Update([&](const std::vector<ServerAddress>& addresses) {
            // A source read to its end counts even when it lists nothing.
            gathered.MarkRead();
            gathered.Deliver(addresses, ProtocolFamily::Unknown, [&sources](CServerInfo& info) {
                if (const HubFacts* facts = sources.HubFactsOf(info.m_addr))
                    ApplyHubFacts(info, *facts);
            });
        });
        if (!ctx.bStop) {
            for (std::size_t i = 0; i < masters.size(); ++i) {
                const std::vector<ServerAddress>& servers = masters[i]->Servers();
                gathered.Deliver(
                    {servers.begin() + static_cast<std::ptrdiff_t>(taken[i]), servers.end()},
                    masters[i]->Family());
                taken[i] = servers.size();
                if (masters[i]->Answered())
                    gathered.MarkRead();
            }
            gathered.QueueKnown();
            if (sources.Ended())
                report.Update([](CMasterQuery&) {});
        }
        for (CServerInfo* finished : probes.TakeCompleted()) {
            // The line a record had goes with it, as the watch's refresh
            // has it: the selection stays on it and the rows in view stay.
            CServerInfo* info = gathered.RecordOf(finished);
            if (!info)
                continue;
            MarkRecord(ctx, *info);
            FollowRecordLine(ctx, view, *info);
            if (bGathered)
                view.StepProgress();
        }
        if (ctx.bStop)
            return;
        if (!bGathered && sources.Ended() && report.Ended()) {
            bGathered = true;
            if (gathered.Read() && ctx.servers.GetCount() == 0) {
                view.SetStatusText("No servers were found!");
            } else if (gathered.Read()) {
                view.ShowProgress(probes.Total());
                for (int i = 0; i < probes.Done(); ++i)
                    view.StepProgress();
            }
        }
        if (bGathered && gathered.Read())
            probeStatus.Update(probes, probes.Clock().Now(), ctx.bStop != 0);
    };
    afterTurn();
    driver.RunToEnd(afterTurn);
    for (CMasterQuery* query : masters)
        driver.Remove(*query);
    driver.Remove(probes);
    view.HideProgress();
    gathered.FixStoreOrder(sources, masters);
    if (!ctx.bStop)
        FindProxyRoutes(driver, view.Clock(), ctx.settings.QueryResp, ctx.servers,
                        [&ctx, &view](CServerInfo& info) { FollowRecordLine(ctx, view, info); });
    // A fault of this machine is told in a box only now that no run is live.
    ShowHeldBoxes(sources.HeldBoxes());
    return probes.Ipv6LeftOut();
}

} // namespace

void RequestStop(CVarnContext& ctx) {
    ctx.bStop = 1;
}

void StartUpdateRun(CVarnContext& ctx) {
    CCommandScope scope(ctx.commands);
    if (!scope || !ctx.pView)
        return;
    // Without a source the run could only empty the list and find nothing.
    if (!AnySourceEnabled(ctx.settings)) {
        ShowStatus(ctx, "No list source is enabled. Choose one in Configure.");
        return;
    }
    ctx.bStop = 0;
    ClearRunFailures(ctx.runFailures);
    IBrowserView& view = *ctx.pView;
    view.EnterBusy();
    // The lines stay until their records are probed anew, so nothing the
    // user chose or looks at goes away while the run brings the rest; only
    // a line whose record has left the store goes.
    for (int i = view.LineCount() - 1; i >= 0; --i)
        if (!RecordOfLine(ctx.servers, view, i))
            view.RemoveLine(i);
    const int nIpv6LeftOut = RunOverlapped(ctx, view);
    char szText[256];
    if (ctx.bStop) {
        view.SetStatusText("Aborted!");
    } else {
        FormatListTotals(szText, sizeof szText, ctx.servers.GetCount(), view.LineCount(),
                         CountNonGames(ctx.servers));
        // What failed stays in view: the counts alone would hide why they are low.
        view.SetStatusText(
            (RunFailureSummary(ctx.runFailures) + szText + Ipv6LeftOutNote(nIpv6LeftOut)).c_str());
    }
    view.LeaveBusy();
    view.EnableCommand(CommandButton::Save, view.LineCount() > 0);
}
