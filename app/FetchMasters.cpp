// The update run's second gathering: the master servers of the profile.
#include "app/FetchMasters.h"

#include "app/Context.h"
#include "app/RunDriver.h"
#include "app/RunFailures.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "platform/os/RunControl.h"
#include "servers/ServerList.h"
#include "sources/MasterQuery.h"

#include <functional>

namespace {
struct Master {
    int Settings::*pEnabled;
    const char* pszHost;
    MasterProtocol protocol;
};

bool HostSet(const char* pszHost) {
    for (const char* p = pszHost; *p; ++p)
        if (*p != ' ' && *p != '\t')
            return true;
    return false;
}

void DriveReported(const std::vector<CMasterQuery*>& queries, IClock& clock, bool bShowResults,
                   const std::function<void(CMasterQuery&)>& onEnded, const int* pStop,
                   RunFailures& failures) {
    CRunDriver driver(clock, pStop);
    for (CMasterQuery* query : queries)
        driver.Add(*query);
    CMasterReport report(queries, bShowResults, failures);
    report.Update(onEnded);
    driver.RunToEnd([&] {
        if (!driver.Stopped())
            report.Update(onEnded);
    });
}
} // namespace

CMasterReport::CMasterReport(const std::vector<CMasterQuery*>& queries, bool bShowResults,
                             RunFailures& failures)
    : m_queries(queries), m_bShowResults(bShowResults), m_failures(failures) {}

void CMasterReport::Update(const std::function<void(CMasterQuery&)>& onEnded) {
    char szText[300];
    while (m_nNext < m_queries.size()) {
        CMasterQuery& query = *m_queries[m_nNext];
        if (!query.Finished()) {
            ShowWaiting(query);
            return;
        }
        if (query.GetOutcome() == CMasterQuery::Outcome::Stopped)
            return;
        // It ended before its turn came: the line it would have shown
        // while asked still comes first.
        if (Asked(query))
            ShowWaiting(query);
        onEnded(query);
        if (m_bShowResults) {
            FormatMasterResult(query, szText, sizeof szText);
            NoteMasterOutcome(m_failures, query.Answered(), szText);
            SetStatus(szText);
        }
        ++m_nNext;
        m_state = Shown::Nothing;
    }
}

bool CMasterReport::Asked(const CMasterQuery& query) {
    const CMasterQuery::Outcome outcome = query.GetOutcome();
    return outcome != CMasterQuery::Outcome::BadHost &&
           outcome != CMasterQuery::Outcome::LookupFailed;
}

void CMasterReport::ShowWaiting(const CMasterQuery& query) {
    char szText[300];
    if (m_state == Shown::Nothing && query.Resolving()) {
        m_state = Shown::LookingUp;
        FormatText(szText, sizeof szText, "%s: looking up ...", query.Host());
        SetStatus(szText);
    }
    if (m_state != Shown::Waiting && !query.Resolving()) {
        m_state = Shown::Waiting;
        FormatText(szText, sizeof szText, "%s: waiting for response ...", query.Host());
        SetStatus(szText); // pumps
    }
}

bool AnyMasterEnabled(const Settings& s) {
    return (s.Master1 && HostSet(s.MasterHost1)) || (s.Master2 && HostSet(s.MasterHost2)) ||
           (s.Master3 && HostSet(s.MasterHost3)) || (s.QWMaster1 && HostSet(s.QWMasterHost1)) ||
           (s.QWMaster2 && HostSet(s.QWMasterHost2)) || (s.QWMaster3 && HostSet(s.QWMasterHost3));
}

std::unique_ptr<CMasterQuery> MakeMasterQuery(const Settings& s, const char* pszHost, IClock& clock,
                                              MasterProtocol protocol) {
    MasterQueryOptions options;
    options.protocol = protocol;
    options.nWaitMs = s.QueryResp;
    options.nMaxTotalMs = 20 * s.QueryResp;
    return std::make_unique<CMasterQuery>(pszHost, CMasterQuery::SplitGames(s.MasterGames), options,
                                          clock);
}

std::vector<std::unique_ptr<CMasterQuery>> MakeEnabledMasterQueries(const Settings& s,
                                                                    IClock& clock) {
    const Master masters[] = {
        {&Settings::Master1, s.MasterHost1, MasterProtocol::DpMaster},
        {&Settings::Master2, s.MasterHost2, MasterProtocol::DpMaster},
        {&Settings::Master3, s.MasterHost3, MasterProtocol::DpMaster},
        {&Settings::QWMaster1, s.QWMasterHost1, MasterProtocol::QuakeWorld},
        {&Settings::QWMaster2, s.QWMasterHost2, MasterProtocol::QuakeWorld},
        {&Settings::QWMaster3, s.QWMasterHost3, MasterProtocol::QuakeWorld},
    };
    std::vector<std::unique_ptr<CMasterQuery>> queries;
    for (const Master& master : masters)
        if ((s.*master.pEnabled) && HostSet(master.pszHost))
            queries.push_back(MakeMasterQuery(s, master.pszHost, clock, master.protocol));
    return queries;
}

void RunMasterQuery(CMasterQuery& query) {
    // Alone, its outcome goes into no Start's tally.
    RunFailures failures;
    DriveReported(
        {&query}, query.Clock(), false, [](CMasterQuery&) {}, nullptr, failures);
}

void FormatMasterResult(const CMasterQuery& query, char* buffer, int size) {
    const auto n = static_cast<std::size_t>(size > 0 ? size : 0);
    const char* host = *query.Host() ? query.Host() : "master";
    switch (query.GetOutcome()) {
    case CMasterQuery::Outcome::BadHost:
        FormatText(buffer, n, "%s: not a host name or port", host);
        break;
    case CMasterQuery::Outcome::LookupFailed:
        FormatText(buffer, n, "%s: host name not found", host);
        break;
    case CMasterQuery::Outcome::Refused:
        FormatText(buffer, n, "%s: refused", host);
        break;
    case CMasterQuery::Outcome::Silent:
        FormatText(buffer, n, "%s: no response", host);
        break;
    default:
        FormatText(buffer, n, "%s: %d servers", host, static_cast<int>(query.Servers().size()));
        break;
    }
}

int FetchMasters(CVarnContext& ctx, IClock& clock) {
    if (ctx.bStop)
        return 0;
    const std::vector<std::unique_ptr<CMasterQuery>> owned =
        MakeEnabledMasterQueries(ctx.settings, clock);
    std::vector<CMasterQuery*> queries;
    for (const auto& query : owned)
        queries.push_back(query.get());
    int bAnswered = 0;
    DriveReported(
        queries, clock, true,
        [&](CMasterQuery& query) {
            // In the order received, as the other sources add theirs.
            for (const ServerAddress& address : query.Servers())
                NoteListedFamily(ctx.servers.AddServer(address), query.Family());
            if (query.Answered())
                bAnswered = 1;
        },
        &ctx.bStop, ctx.runFailures);
    return bAnswered && !ctx.bStop ? 1 : 0;
}

void NoteListedFamily(CServerInfo* info, ProtocolFamily family) {
    if (info && family != ProtocolFamily::Unknown && info->m_family == ProtocolFamily::Unknown)
        info->m_family = family;
}
