// The update run's second gathering: the master servers of the profile.
#include "app/FetchMasters.h"

#include "app/Context.h"
#include "app/RunFailures.h"
#include "app/Settings.h"
#include "app/Views.h"
#include "sources/MasterQuery.h"

#include <string>

namespace {
// pEnabled points to a member of Settings, so one loop can test every switch as s.*pEnabled.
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
} // namespace

// The pointers are copied, not the queries, so the queries must outlive the last Update, as must
// status and failures.
CMasterReport::CMasterReport(IStatusView& status, const std::vector<CMasterQuery*>& queries,
                             bool bShowResults, RunFailures& failures)
    : m_status(status), m_queries(queries), m_bShowResults(bShowResults), m_failures(failures) {}

void CMasterReport::Update(const std::function<void(CMasterQuery&)>& onEnded) {
    // One call reports every ended query up to the first still running. If the second and third of
    // three end first, nothing of them shows until the first ends; then the same call reports all
    // three.
    while (m_nNext < m_queries.size()) {
        CMasterQuery& query = *m_queries[m_nNext];
        if (!query.Finished()) {
            ShowWaiting(query);
            return;
        }
        // m_nNext stays where it is, so Ended() remains false after a stop, and a loop waiting on
        // it needs its own test for that.
        if (query.GetOutcome() == CMasterQuery::Outcome::Stopped)
            return;
        // It ended before its turn came: the line it would have shown
        // while asked still comes first.
        if (Asked(query))
            ShowWaiting(query);
        // Called for refused and silent queries and failed lookups too, not only for those that
        // answered.
        onEnded(query);
        if (m_bShowResults) {
            // The outcome is noted in m_failures only when results are shown.
            const std::string text = MasterResultText(query);
            NoteMasterOutcome(m_failures, query.Answered(), text.c_str());
            m_status.SetStatusText(text.c_str());
        }
        ++m_nNext;
        // The state belongs to the query whose turn it is; left at Waiting, it would suppress the
        // next master's waiting line.
        m_state = Shown::Nothing;
    }
}

bool CMasterReport::Asked(const CMasterQuery& query) {
    const CMasterQuery::Outcome outcome = query.GetOutcome();
    // Without a usable host there was nobody to ask, so a waiting line would be untrue.
    return outcome != CMasterQuery::Outcome::BadHost &&
           outcome != CMasterQuery::Outcome::LookupFailed;
}

void CMasterReport::ShowWaiting(const CMasterQuery& query) {
    // Update may call this many times for one query, yet each text is written once, because the
    // state only moves forward. A query already resolved when its turn comes goes straight to
    // Waiting.
    if (m_state == Shown::Nothing && query.Resolving()) {
        m_state = Shown::LookingUp;
        m_status.SetStatusText((std::string(query.Host()) + ": looking up ...").c_str());
    }
    if (m_state != Shown::Waiting && !query.Resolving()) {
        m_state = Shown::Waiting;
        m_status.SetStatusText((std::string(query.Host()) + ": waiting for response ...").c_str());
    }
}

bool AnyMasterEnabled(const Settings& s) {
    // These must be the same masters as in the table of MakeEnabledMasterQueries; one added only
    // there would not count here.
    return (s.Master1 && HostSet(s.MasterHost1)) || (s.Master2 && HostSet(s.MasterHost2)) ||
           (s.Master3 && HostSet(s.MasterHost3)) || (s.QWMaster1 && HostSet(s.QWMasterHost1)) ||
           (s.QWMaster2 && HostSet(s.QWMasterHost2)) || (s.QWMaster3 && HostSet(s.QWMasterHost3));
}

std::unique_ptr<CMasterQuery> MakeMasterQuery(const Settings& s, const char* pszHost, IClock& clock,
                                              MasterProtocol protocol) {
    MasterQueryOptions options;
    options.protocol = protocol;
    options.nWaitMs = s.QueryResp;
    // The bound on the total grows with the single wait: a QueryResp of 500 gives 10000.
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

std::string MasterResultText(const CMasterQuery& query) {
    const std::string host = *query.Host() ? query.Host() : "master";
    switch (query.GetOutcome()) {
    case CMasterQuery::Outcome::BadHost:
        return host + ": not a host name or port";
    case CMasterQuery::Outcome::LookupFailed:
        return host + ": host name not found";
    case CMasterQuery::Outcome::Refused:
        return host + ": refused";
    case CMasterQuery::Outcome::Silent:
        return host + ": no response";
    // Any outcome without its own case reads as a server count, so a new kind of failure needs a
    // case above.
    default:
        return host + ": " + std::to_string(query.Servers().size()) + " servers";
    }
}

void NoteListedFamily(CServerInfo* info, ProtocolFamily family) {
    // Only Unknown is replaced, so when two masters list a server under different families, the
    // first one noted stays.
    if (info && family != ProtocolFamily::Unknown && info->m_family == ProtocolFamily::Unknown)
        info->m_family = family;
}
