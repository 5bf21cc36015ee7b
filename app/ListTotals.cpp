/*
 * Counts the proxies and relays of a list and words the totals line. Counts that are both zero, as
 * when the caller passes none, give the short sentence without the breakdown.
 */
#include "app/ListTotals.h"

#include "platform/os/BoundedText.h"
#include "servers/ServerList.h"

NonGameCounts CountNonGames(const CServerList& list) {
    NonGameCounts counts;
    // GetNext also moves pos on, so the loop needs no step of its own.
    for (CServerList::POSITION pos = list.GetHeadPosition(); pos;) {
        const CServerInfo* info = list.GetNext(pos);
        counts.nProxies += info->m_kind == ServerKind::Proxy ? 1 : 0;
        counts.nRelays += info->m_kind == ServerKind::Qtv ? 1 : 0;
    }
    return counts;
}

void FormatListTotals(char* pszBuffer, std::size_t nSize, int nServers, int nShown,
                      NonGameCounts nonGames) {
    const char* pass = nShown == 1 ? "passes" : "pass";
    if (nonGames.nProxies == 0 && nonGames.nRelays == 0) {
        FormatText(pszBuffer, nSize, "%d %s, %d %s the filters.", nServers,
                   nServers == 1 ? "server" : "servers", nShown, pass);
        return;
    }
    // Games are not counted but left over: 10 servers with 2 proxies and 1 relay make 7 games.
    const int nGames = nServers - nonGames.nProxies - nonGames.nRelays;
    FormatText(pszBuffer, nSize, "%d %s: %d %s, %d %s, %d QTV; %d %s the filters.", nServers,
               nServers == 1 ? "server" : "servers", nGames, nGames == 1 ? "game" : "games",
               nonGames.nProxies, nonGames.nProxies == 1 ? "proxy" : "proxies", nonGames.nRelays,
               nShown, pass);
}
