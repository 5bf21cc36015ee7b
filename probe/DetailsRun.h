// Keeps the details of one server fresh: a round of requests every few
// seconds, each round one status request for a server that answered getinfo,
// or for a NetQuake server a walk of one request at a time (server
// information when the query pace allows, then each player, then each rule).
// It runs in slices on the caller's loop and never waits longer than told;
// the clock can be given, so that a test can run a minute in a second.
#pragma once

#include "probe/ServerDetails.h"

#include <chrono>
#include <functional>
#include <memory>

struct DetailsOptions {
    int nRequestWaitMs = 800; // one walk request's wait; a status request gets three
    int nRefreshMs = 5000;    // from one round's start to the next at the soonest
};

class CDetailsRun {
public:
    using Clock = std::chrono::steady_clock;
    using NowFunction = std::function<Clock::time_point()>;

    // The record is copied: it may go away while the run lives. Without a
    // clock the run takes the steady clock.
    CDetailsRun(const CServerInfo& server, const DetailsOptions& options, NowFunction now = {});
    ~CDetailsRun();
    CDetailsRun(const CDetailsRun&) = delete;
    CDetailsRun& operator=(const CDetailsRun&) = delete;

    // Takes the replies waiting, ends a wait that is over and sends what is
    // due, without waiting. Opens the socket on the first call.
    void Process();
    // Process, then a wait of at most nMaxWaitMs for a reply (less when
    // something falls due sooner), then Process again.
    void Step(int nMaxWaitMs);

    // The socket to wait on, -1 before the first Process or without one.
    int Handle() const;
    // When Process next has something to do besides taking a reply.
    Clock::time_point NextDue() const;
    // A request is out and its wait still runs.
    bool AwaitingReply() const;

    // The details of the last round that brought an answer, and whether the
    // last round brought none.
    const ServerDetails& Details() const;
    // True once after the details changed.
    bool TakeChanged();
    int RoundsDone() const;
    long RequestsSent() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
