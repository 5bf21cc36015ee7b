// The fastest way to a QuakeWorld server through the scene's qwfwd proxies:
// from the player to a first proxy (the player's ping to it), on through at
// most one more, to the server (each proxy's own ping table). A pure
// function over a small graph, so every case is a row of a table.
#pragma once

#include "servers/ServerAddress.h"

#include <optional>
#include <unordered_map>
#include <vector>

struct ProxyTable {
    ServerAddress proxy;
    int nPlayerPingMs = 0; // the player's ping to this proxy
    // What the proxy measured to each host it knows, proxies among them.
    std::unordered_map<ServerAddress, int> pingsMs;
};

struct ProxyRoute {
    std::vector<ServerAddress> hops; // one or two proxies, the player's first
    int nTotalMs = 0;
};

// The route of the lowest total to the server, or none when no proxy knows
// a way. Pings below 0 are unknown and never used; a route never passes the
// same proxy twice.
std::optional<ProxyRoute> BestProxyRoute(const std::vector<ProxyTable>& proxies,
                                         const ServerAddress& server);

// Whether a route is worth offering over the direct ping: at least 10 ms and
// 15 % better. A server without a direct ping (9999, or none) takes any route.
bool RouteIsBetter(const ProxyRoute& route, int nDirectPingMs);
