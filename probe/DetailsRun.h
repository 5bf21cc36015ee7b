// Keeps the details of one server fresh: a round of requests every few
// seconds, each round one status request for a server that answered getinfo,
// QuakeWorld's status 183 (its parts gathered) for a QuakeWorld server, or
// for a NetQuake server a walk of one request at a time (server
// information when the query pace allows, then each player, then each rule).
// It never waits itself: whoever drives it waits on its socket until its
// next due time and hands it what became ready.
#pragma once

#include "platform/os/Clock.h"
#include "platform/os/Run.h"
#include "probe/QueryPace.h"
#include "probe/ServerDetails.h"

#include <memory>

struct DetailsOptions {
    int nRequestWaitMs = 800; // one walk request's wait; a status request gets three
    int nRefreshMs = 5000;    // from one round's start to the next at the soonest
    int nRounds = 0;          // the run finishes after this many; 0: only when stopped
};

class CDetailsRun final : public IRun {
public:
    // The record is copied: it may go away while the run lives. Its players
    // and rules are the details until the first round brings an answer,
    // which is due at once, by the clock given.
    CDetailsRun(const CServerInfo& server, const DetailsOptions& options, CPacedClock& clock);
    ~CDetailsRun() override;
    CDetailsRun(const CDetailsRun&) = delete;
    CDetailsRun& operator=(const CDetailsRun&) = delete;

    std::vector<Wait> Fds() const override;
    TimePoint NextDue() const override;
    void Process(const Ready& ready, TimePoint now) override;
    bool Finished() const override;
    void Stop() override;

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
