// The way to a QuakeWorld server through one or two qwfwd proxies that beat
// the direct ping, as the last look at the proxies' tables found it.
#pragma once

#include "servers/ServerAddress.h"

#include <vector>

struct ServerRoute {
    std::vector<ServerAddress> hops; // the player's first; empty: no route offered
    int nTotalMs = 0;                // the player's ping to the first and the proxies' pings

    bool Empty() const { return hops.empty(); }
};
