// What one server's probes of a run came to, and how that is written into
// its record.
#pragma once

#include "servers/ServerInfo.h"

#include <cstdint>

constexpr int kNoEchoReply = kUnmeasuredPing;

struct EchoTally {
    int nRequested = 0; // echo requests the series was to send
    int nAnswered = 0;
    int nTimeouts = 0;      // requests whose wait ran out (or whose send failed)
    std::uint32_t nSum = 0; // round trips of the answered ones, in ms
};

struct ProbeOutcome {
    bool bEchoRan = false; // an echo socket was there and the series was asked for
    // The series was asked for, but no echo socket opens for this user.
    bool bEchoUnavailable = false;
    EchoTally echo;
    // With no echo socket, a QuakeWorld server's ping went as "k" and "l"
    // datagrams instead, counted as echoes are.
    bool bUdpPingRan = false;
    EchoTally udpPing;
    bool bQueryRan = false; // the query was sent
    bool bQueryAnswered = false;
    int nQueryRoundTrip = 0; // whole ms from the query's send to its reply
};

// The average round trip, the remainder dropped; kNoEchoReply when none came.
int AveragePing(const EchoTally& tally);

// Whether the outcome earns the no-response mark: the query was sent and got
// no answer. Echoes do not count: a server may block them and still serve.
bool NoResponseMarkDue(const ProbeOutcome& outcome);

// Ping and timeouts when the series ran, the ping being the query's own
// round trip when no echo came back but the query did, or when no echo
// socket opens and the query was answered; the UDP ping's series stands for
// the echoes where it ran. The mark when due.
// The probe cleared the mark when it began; names and counts are the
// query's own business.
void StoreOutcome(const ProbeOutcome& outcome, CServerInfo* info);
