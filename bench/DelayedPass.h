// What the probe-pass benchmarks over the delayed link share: the records
// as the window would hand them to the run, one pass driven as the window's
// driver drives it, and whether a record shows its server right. The floor
// beside each is the floor prober's (bench/FloorProber.h).
#pragma once

#include "bench/LinkedServers.h"
#include "probe/ProbeRun.h"
#include "servers/ServerInfo.h"

#include <functional>
#include <vector>

namespace bench {

// The settings of a new profile.
ProbeOptions DefaultProbeOptions();

// A fresh record for each planned server; the family set where it is known.
std::vector<CServerInfo> PlannedRecords(const LinkedServers& servers);

struct PassResult {
    double seconds = 0;
    int nCompleted = 0;
    bool bBounded = true;     // false: stopped at the bound, so broken rather than slow
    double watchSeconds = -1; // when the watch first held; -1: never within the pass
};

// One pass from the client side, in turns as the window's driver runs it.
// The pace's memory of earlier passes is cleared first, so that every pass
// starts as the first of a session. The watch, when given, is asked after
// every turn.
PassResult RunPass(const fixtures::NetNamespace& client, const ProbeOptions& options,
                   std::vector<CServerInfo>& records, const std::function<bool()>& watch = {});

// The time the player walks' requests take of their own budget: one
// request a player on every live NetQuake server. The floor leaves them out.
double WalkSeconds(const ProbeOptions& options, const LinkedServers& servers);

// Whether the record shows what its server is: a live one answered, with
// its family, name and player count (and, for QuakeWorld, whose status
// carries them, its players); a silent one marked unanswered, with a ping
// where echoes measure it (a server quiet to its queries is quiet to the
// QuakeWorld ping too); an absent one without ping or answer.
bool RecordFits(const PlannedServer& server, const CServerInfo& record, bool bSilentPings = true);

// Whether the record's players are the ones the farm serves, in order.
bool PlayersKnown(const PlannedServer& server, const CServerInfo& record);

} // namespace bench
