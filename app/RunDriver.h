// A command's loop: the sockets of every active run polled together for at
// most 10 ms (less when a run is due sooner), each run handed what became
// ready, then the caller's completions, the window's events and Stop.
#pragma once

#include "platform/os/Clock.h"
#include "platform/os/Run.h"

#include <functional>
#include <vector>

constexpr int kTurnMs = 10;

class CRunDriver {
public:
    // Stop, when given, is read at every turn (a context's bStop).
    explicit CRunDriver(IClock& clock, const int* pStop = nullptr)
        : m_clock(clock), m_pStop(pStop) {}

    // The run must outlive its place in the driver; a run may be added
    // while the driver turns (from afterTurn), and starts on the next turn.
    IClock& Clock() const { return m_clock; }
    bool Stopped() const { return m_pStop && *m_pStop; }
    void Add(IRun& run);
    void Remove(IRun& run);
    bool AllFinished() const;
    void StopAll();

    // One turn: waits at most nMaxWaitMs and processes every unfinished run.
    void Turn(int nMaxWaitMs = kTurnMs);

    // Turns until every run has finished or the command is stopped (Stop,
    // or the window closing); afterTurn runs after each turn, then the
    // window's events are pumped. False when it was stopped.
    bool RunToEnd(const std::function<void()>& afterTurn = {});

private:
    IClock& m_clock;
    const int* m_pStop;
    std::vector<IRun*> m_runs;
};
