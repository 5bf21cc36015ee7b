// A command's loop: the sockets of every active run polled together for at
// most 10 ms (less when a run is due sooner), each run handed what became
// ready, then the caller's completions, the window's events and Stop. Its
// turn is the one place in the program that pumps the window's events, and
// it is never entered from inside itself: a command that needs several runs
// adds them all to its one driver, and a second pass (Start's proxy routes)
// comes after the first has returned.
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
    // Stop was asked (and this driver heeds it).
    bool Stopped() const { return m_bStoppable && m_pStop && *m_pStop; }
    void Add(IRun& run);
    void Remove(IRun& run);
    bool AllFinished() const;
    void StopAll();

    // One turn: waits at most nMaxWaitMs and processes every unfinished run.
    void Turn(int nMaxWaitMs = kTurnMs);

    // Turns until every run has finished or the command is stopped (Stop,
    // or the window closing), or the clock reaches deadline, which stops
    // what is left; afterTurn runs after each turn, then the window's
    // events are pumped. False when it was stopped or ran out of time.
    bool RunToEnd(const std::function<void()>& afterTurn = {}, TimePoint deadline = kNeverDue);

    // For a wait that neither Stop nor closing the window ends (the joined
    // game's: the program goes on waiting for it, hidden).
    void IgnoreStopState() { m_bStoppable = false; }

    // Whether this driver is inside RunToEnd now.
    bool Running() const { return m_bRunning; }

private:
    IClock& m_clock;
    const int* m_pStop;
    std::vector<IRun*> m_runs;
    bool m_bRunning = false;
    bool m_bStoppable = true;
};
