/*
 * Finds which QuakeWorld servers are reached faster through proxies than directly. FindProxyRoutes
 * collects the proxies, runs one round of questions on the driver, and hands the tables to
 * ApplyProxyRoutes, which updates the records and reports those that changed.
 */
#include "app/ProxyRoutes.h"

#include "app/RunDriver.h"
#include "servers/ProxyKind.h"
#include "servers/ServerList.h"

#include <unordered_set>

std::vector<ProxyAsk> ProxiesToAsk(const CServerList& list) {
    std::vector<ProxyAsk> proxies;
    for (CServerList::POSITION pos = list.GetHeadPosition(); pos;) {
        const CServerInfo* info = list.GetNext(pos);
        if (!info->m_bNoResponse && info->m_addr.IsIpv4() && IsQwfwdProxy(*info))
            proxies.push_back(
                {info->m_addr, info->m_nPing == kUnmeasuredPing ? -1 : info->m_nPing});
    }
    return proxies;
}

void ApplyProxyRoutes(const std::vector<ProxyTable>& tables, CServerList& list,
                      const std::function<void(CServerInfo&)>& changed) {
    // Only a server some table names can have a route: the rest skip the walk.
    std::unordered_set<ServerAddress> named;
    for (const ProxyTable& table : tables)
        for (const auto& [server, ping] : table.pingsMs)
            named.insert(server);
    for (CServerList::POSITION pos = list.GetHeadPosition(); pos;) {
        CServerInfo* info = list.GetNext(pos);
        // Starts empty, so a record that no table names, or whose best route does not beat the
        // direct ping, loses the route it had.
        ServerRoute route;
        if (info->m_family == ProtocolFamily::QuakeWorld && !IsQwfwdProxy(*info) &&
            named.count(info->m_addr)) {
            const std::optional<ProxyRoute> best = BestProxyRoute(tables, info->m_addr);
            if (best && RouteIsBetter(*best, info->m_nPing)) {
                route.hops = best->hops;
                route.nTotalMs = best->nTotalMs;
            }
        }
        // Both parts must match to skip the record: the same hops with a total of 60 ms instead of
        // 55 still count as a change.
        if (route.hops == info->m_route.hops && route.nTotalMs == info->m_route.nTotalMs)
            continue;
        info->m_route = std::move(route);
        if (changed)
            changed(*info);
    }
}

void FindProxyRoutes(CRunDriver& driver, CPacedClock& clock, int nWaitMs, CServerList& list,
                     const std::function<void(CServerInfo&)>& changed) {
    const std::vector<ProxyAsk> proxies = ProxiesToAsk(list);
    if (proxies.empty())
        return;
    CProxyPingRun run(proxies, nWaitMs, clock);
    driver.Add(run);
    const bool bWhole = driver.RunToEnd();
    // The run is local, so it has to leave the driver before this returns, stopped or not.
    driver.Remove(run);
    // A stopped Start leaves the routes as they were.
    if (bWhole)
        ApplyProxyRoutes(run.Tables(), list, changed);
}
