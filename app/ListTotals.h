// The one wording of how many servers a list holds and how many of them the
// filters let through, for every command that ends with the count.
#pragma once

#include <cstddef>

class CServerList;

// The QuakeWorld addresses that are no game servers.
struct NonGameCounts {
    int nProxies = 0;
    int nRelays = 0;
};
NonGameCounts CountNonGames(const CServerList& list);

// "300 servers, 280 pass the filters."; the singular for one. Where the list
// holds proxies or relays, the servers are told apart first: "618 servers:
// 457 games, 86 proxies, 75 QTV; 457 pass the filters."
void FormatListTotals(char* pszBuffer, std::size_t nSize, int nServers, int nShown,
                      NonGameCounts nonGames = {});
