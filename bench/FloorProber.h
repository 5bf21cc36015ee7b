// The floor of a probe pass, measured over the same link in the same run:
// the same datagrams at the same send rate over the run's plain sockets,
// and the same waits, with nothing else. Each server gets its query (its
// own family's request, or all three where the family is unknown) and its
// echo requests; an answer is any datagram from its address and port, the
// first echo reply of each request; a server that does not answer has its
// query's three waits, an echo its one. No places, no parsing, no records,
// no player walks: what no prober of these servers could do faster.
#pragma once

#include "probe/ProbeRun.h"
#include "servers/ServerInfo.h"
#include "tools/fixtures/NetNamespace.h"

#include <vector>

namespace bench {

struct FloorTarget {
    ServerAddress address;
    ProtocolFamily family = ProtocolFamily::Unknown;
};

struct FloorResult {
    double seconds = 0;
    int nAnswered = 0;        // servers whose query brought a datagram
    int nEchoesAnswered = 0;  // echo requests answered in their wait
    bool bSocketsOpen = true; // false: nothing was measured
};

// The targets of the records as they stand (their families as known).
std::vector<FloorTarget> FloorTargets(const std::vector<CServerInfo>& records);

// Runs in the caller's network namespace; times from its first send to the
// last answer or wait's end.
FloorResult RunFloor(const ProbeOptions& options, const std::vector<FloorTarget>& targets);

// A Start's floor: the master asked once, its list read until the listed
// count came (a prober that knew the count could stop no sooner), then
// every listed server probed as a QuakeWorld server. nAnswered counts the
// servers; the master's own wait is in seconds.
FloorResult RunMasterFloor(const ProbeOptions& options, const ServerAddress& master,
                           std::size_t nListed);

// The same from the client's namespace, for the records as they stand.
FloorResult MeasureFloor(const fixtures::NetNamespace& client, const ProbeOptions& options,
                         const std::vector<CServerInfo>& records);

} // namespace bench
