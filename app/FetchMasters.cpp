// The update run's second gathering: the master servers of the profile.
#include "app/FetchMasters.h"

#include "app/RunFailures.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "platform/os/RunControl.h"
#include "servers/ServerList.h"
#include "sources/MasterQuery.h"

namespace {
constexpr int kSliceMs = 10;

struct Master {
    int Settings::*pEnabled;
    char* pszHost;
};

bool HostSet(const char* pszHost) {
    for (const char* p = pszHost; *p; ++p)
        if (*p != ' ' && *p != '\t')
            return true;
    return false;
}
} // namespace

bool AnyMasterEnabled() {
    Settings& s = g_Settings;
    return (s.Master1 && HostSet(s.MasterHost1)) || (s.Master2 && HostSet(s.MasterHost2)) ||
           (s.Master3 && HostSet(s.MasterHost3));
}

void RunMasterQuery(CMasterQuery& query) {
    bool bShownWaiting = false;
    char szText[300];
    if (query.Resolving()) {
        FormatText(szText, sizeof szText, "%s: looking up ...", query.Host());
        SetStatus(szText);
    }
    while (!query.Finished()) {
        if (g_bAbort) {
            query.Stop();
            break;
        }
        if (!query.Resolving() && !bShownWaiting) {
            bShownWaiting = true;
            FormatText(szText, sizeof szText, "%s: waiting for response ...", query.Host());
            SetStatus(szText); // pumps
        }
        query.Step(kSliceMs);
        PumpMessages();
    }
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

int FetchMasters() {
    Settings& s = g_Settings;
    const Master masters[] = {
        {&Settings::Master1, s.MasterHost1},
        {&Settings::Master2, s.MasterHost2},
        {&Settings::Master3, s.MasterHost3},
    };
    const std::vector<std::string> games = CMasterQuery::SplitGames(s.MasterGames);
    MasterQueryOptions options;
    options.nWaitMs = s.QueryResp;
    options.nMaxTotalMs = 20 * s.QueryResp;
    int bAnswered = 0;
    for (const Master& master : masters) {
        if (g_bAbort)
            break;
        if (!(s.*master.pEnabled) || !HostSet(master.pszHost))
            continue;
        CMasterQuery query(master.pszHost, games, options);
        RunMasterQuery(query);
        if (g_bAbort)
            break;
        // In the order received, as the other sources add theirs.
        for (const ServerAddress& address : query.Servers())
            g_ServerList.AddServer(address);
        if (query.Answered())
            bAnswered = 1;
        char szText[300];
        FormatMasterResult(query, szText, sizeof szText);
        NoteMasterOutcome(query.Answered(), szText);
        SetStatus(szText);
    }
    return bAnswered && !g_bAbort ? 1 : 0;
}
