// The lists the delayed-link benchmarks probe: families in turn, some over
// IPv6, some of unknown family, live servers with 0 to 16 players, and the
// kinds spread as LinkedServers::KindOf spreads them.
#pragma once

#include "bench/LinkedServers.h"

#include <vector>

namespace bench {

struct PlanShape {
    // Taken in turn, server by server.
    std::vector<GameFamily> families{GameFamily::NetQuake};
    // Every other round of the families over IPv6.
    bool bMixIpv6 = false;
    // One round of the families in this many is of unknown family (as typed
    // in Add); 0: every family is known, 1: none is.
    int nUnknownEvery = 1;
    // Live servers carry players, and some QuakeWorld ones a spectator.
    bool bPlayers = false;
};

std::vector<PlannedServer> MakePlan(int nServers, const PlanShape& shape);

} // namespace bench
