// Probes many servers at once: one echo socket and one UDP socket per
// family for the whole run, requests matched to replies, deadlines kept in order, a cap on
// servers in flight and a pace for sending. It never waits itself: whoever
// drives it polls its sockets until its next due time and hands it what
// became ready. A server whose query family is known gets only its own
// query (getstatus, the 12-byte request or status 183); one not known yet
// gets all three as one exchange, and the first answer of any kind fills
// the record. A server keeps its family when it does not answer. The
// queries of the servers in their places go before their echoes. getstatus
// and status 183 bring the players with the answer; a NetQuake server that
// told of players is walked for them, one player
// request at a time within the walk's pace, and is done when the walk is.
// Where no echo socket opens, a QuakeWorld server is pinged with "k".
// What each family sends, and whose answer a datagram is, the run asks of
// the families' table (probe/family/); the send rate, the echo table, the
// places and a query's waits are units of their own.
#pragma once

#include "platform/os/Clock.h"
#include "platform/os/Run.h"
#include "probe/QueryPace.h"
#include "servers/ServerInfo.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The default send rate, measured over the benchmark's 50 ms link: 1,000
// servers at the floor with every ping within 2 ms of the link's round
// trip; about 3 Mbit/s of these datagrams, which a home uplink carries.
constexpr int kDefaultSendRate = 5000;

struct ProbeOptions {
    bool bPing = true;      // run the echo series; the query always runs
    bool bQuery = true;     // the one-server echo call turns it off
    int nPings = 4;         // echo requests per server
    int nPingWaitMs = 800;  // each echo request's own deadline from its send
    int nQueryWaitMs = 800; // one wait; the query is given three of them
    // Places for servers at once (1: one after another). A server holds its
    // place until it is done or, with every request sent, until one wait
    // has passed since its last send; a server that only waits on then
    // leaves its place to the next.
    int nMaxInFlight = 200;
    // Packets per second, echo and query together; the NetQuake walk's
    // player requests have half of it (at least 20) on their own.
    int nSendRate = kDefaultSendRate;
    // False: no echo socket is opened, and the run pings as on a machine
    // that grants none.
    bool bEchoSocket = true;
};

class CProbeRun final : public IRun {
public:
    // The pace of the clock decides when each server may be asked.
    CProbeRun(const ProbeOptions& options, CPacedClock& clock);
    ~CProbeRun() override;
    CProbeRun(const CProbeRun&) = delete;
    CProbeRun& operator=(const CProbeRun&) = delete;

    // Queues a server; servers start in the order they were added. The
    // record must outlive the run.
    void Add(CServerInfo* info);

    // The echo and the UDP socket, to read; none before the first Process.
    std::vector<Wait> Fds() const override;
    // The earliest deadline, or when the caps let the next request go;
    // at once before the first Process.
    TimePoint NextDue() const override;
    // Takes every reply that came, ends what is due by now and sends what
    // the caps allow. Opens the sockets on the first call.
    void Process(const Ready& ready, TimePoint now) override;
    bool Finished() const override;
    // Ends the run now: servers not yet started stay untouched; a server in
    // flight keeps the average of the echoes answered so far and counts the
    // timed-out ones; a query still waiting sets the no-response mark.
    // Such servers are not reported by TakeCompleted: a stopped server is
    // not shown.
    void Stop() override;

    // Records finished since the last call, in the order they finished.
    std::vector<CServerInfo*> TakeCompleted();

    int Total() const;
    int Done() const;
    // Servers started and not yet done.
    int InFlight() const;
    // Of those, the ones holding one of the nMaxInFlight places.
    int Holding() const;
    // IPv6 servers that nothing was sent to, for this machine has no IPv6
    // (no address, no route, or the family switched off); their records
    // stay as they were.
    int Ipv6LeftOut() const;
    // The clock the run was made with, for whoever drives it.
    CPacedClock& Clock() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
