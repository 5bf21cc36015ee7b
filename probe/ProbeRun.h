// Probes many servers at once: one echo socket and one UDP socket for the
// whole run, requests matched to replies, deadlines kept in order, a cap on
// servers in flight and a pace for sending. It never waits longer than it is
// told, so the caller's loop can pump events between slices. A query is
// getinfo and the 12-byte request sent together as one exchange, and the
// first answer of either kind fills the record.
#pragma once

#include "servers/ServerInfo.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct ProbeOptions {
    bool bPing = true;      // run the echo series; the query always runs
    bool bQuery = true;     // the one-server echo call turns it off
    int nPings = 4;         // echo requests per server
    int nPingWaitMs = 800;  // each echo request's own deadline from its send
    int nQueryWaitMs = 800; // one wait; the query is given three of them
    int nMaxInFlight = 200; // servers in flight at once (1: one after another)
    int nSendRate = 2000;   // packets per second, echo and query together
};

class CProbeRun {
public:
    explicit CProbeRun(const ProbeOptions& options);
    ~CProbeRun();
    CProbeRun(const CProbeRun&) = delete;
    CProbeRun& operator=(const CProbeRun&) = delete;

    // Queues a server; servers start in the order they were added. The
    // record must outlive the run.
    void Add(CServerInfo* info);

    // Waits at most nMaxWaitMs (less when a deadline or a send falls due
    // sooner) for replies, takes every reply that came, ends what is due and
    // sends what the caps allow. Opens the sockets on the first call.
    void Step(int nMaxWaitMs);

    // Records finished since the last call, in the order they finished.
    std::vector<CServerInfo*> TakeCompleted();

    // Ends the run now: servers not yet started stay untouched; a server in
    // flight keeps the average of the echoes answered so far and counts the
    // timed-out ones; a query still waiting sets the no-response mark.
    // Such servers are not reported by TakeCompleted: a stopped server is
    // not shown.
    void Stop();

    bool Finished() const;
    int Total() const;
    int Done() const;
    int InFlight() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
