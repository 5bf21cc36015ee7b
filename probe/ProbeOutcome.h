// What one server's probes of a run came to, and how that is written into
// its record.
#pragma once

#include "servers/ServerInfo.h"

#include <cstdint>

constexpr int kNoEchoReply = 9999;

struct EchoTally {
    int nRequested = 0; // echo requests the series was to send
    int nAnswered = 0;
    int nTimeouts = 0;      // requests whose wait ran out (or whose send failed)
    std::uint32_t nSum = 0; // round trips of the answered ones, in ms
};

struct ProbeOutcome {
    bool bEchoRan = false; // an echo socket was there and the series was asked for
    EchoTally echo;
    bool bQueryRan = false; // the query was sent
    bool bQueryAnswered = false;
};

// The average round trip, the remainder dropped; kNoEchoReply when none came.
int AveragePing(const EchoTally& tally);

// Whether the outcome earns the no-response mark: every requested echo timed
// out, or the query went unanswered.
bool NoResponseMarkDue(const ProbeOutcome& outcome);

// Ping and timeouts when the series ran; the mark when due. The mark is
// never cleared, and the names and counts are the query's own business.
void StoreOutcome(const ProbeOutcome& outcome, CServerInfo* info);
