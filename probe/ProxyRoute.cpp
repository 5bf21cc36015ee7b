#include "probe/ProxyRoute.h"

namespace {
constexpr int kNoPing = 9999;

// The proxy's ping to the host, or -1.
int PingTo(const ProxyTable& from, const ServerAddress& to) {
    const auto it = from.pingsMs.find(to);
    return it == from.pingsMs.end() || it->second < 0 ? -1 : it->second;
}

void Keep(std::optional<ProxyRoute>& best, std::vector<ServerAddress> hops, int nTotal) {
    if (!best || nTotal < best->nTotalMs)
        best = ProxyRoute{std::move(hops), nTotal};
}
} // namespace

// With two hops at most the graph is walked whole: every first proxy, then
// every second one it knows; a few hundred proxies make a few ten thousand
// sums.
std::optional<ProxyRoute> BestProxyRoute(const std::vector<ProxyTable>& proxies,
                                         const ServerAddress& server) {
    std::optional<ProxyRoute> best;
    for (const ProxyTable& first : proxies) {
        if (first.nPlayerPingMs < 0 || first.proxy == server)
            continue;
        const int nDirect = PingTo(first, server);
        if (nDirect >= 0)
            Keep(best, {first.proxy}, first.nPlayerPingMs + nDirect);
        for (const ProxyTable& second : proxies) {
            if (second.proxy == first.proxy || second.proxy == server)
                continue;
            const int nBetween = PingTo(first, second.proxy);
            const int nLast = PingTo(second, server);
            if (nBetween >= 0 && nLast >= 0)
                Keep(best, {first.proxy, second.proxy}, first.nPlayerPingMs + nBetween + nLast);
        }
    }
    return best;
}

bool RouteIsBetter(const ProxyRoute& route, int nDirectPingMs) {
    if (nDirectPingMs < 0 || nDirectPingMs >= kNoPing)
        return true;
    const int nGain = nDirectPingMs - route.nTotalMs;
    return nGain >= 10 && nGain * 100 >= nDirectPingMs * 15;
}
