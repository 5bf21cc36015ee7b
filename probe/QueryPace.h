// How often one server may be queried: at most one exchange a second and
// twelve within thirty seconds, whatever run or command asks, and in
// whatever order their sends are noted. The memory
// belongs to whoever owns the clock its times were read from, and is keyed
// by address and port.
#pragma once

#include "platform/os/Clock.h"
#include "servers/ServerAddress.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

class CQueryPace {
public:
    CQueryPace();

    // The earliest time from now on at which a query to the server may go out.
    TimePoint NextAllowed(const ServerAddress& server, TimePoint now);
    // Notes a query sent to the server at the time.
    void NoteSent(const ServerAddress& server, TimePoint sent);

    // The details walk of a NetQuake server (player and rule requests, one
    // at a time) has a pace of its own: 50 ms apart and at most twenty
    // within 1.1 s, so that no second holds more than twenty even after the
    // network's jitter. A server-information request sent by the walk
    // counts in both.
    TimePoint NextWalkAllowed(const ServerAddress& server, TimePoint now);
    void NoteWalkSent(const ServerAddress& server, TimePoint sent);

private:
    // The times one kind of request was sent, by server: at least a gap
    // apart, and at most a count within a window.
    class CWindow {
    public:
        CWindow(TimePoint::duration gap, TimePoint::duration window, std::size_t nPerWindow)
            : m_gap(gap), m_window(window), m_nPerWindow(nPerWindow) {}
        TimePoint Next(const ServerAddress& server, TimePoint now);
        void Note(const ServerAddress& server, TimePoint sent);

    private:
        void Forget(std::vector<TimePoint>& times, TimePoint now) const;

        TimePoint::duration m_gap;
        TimePoint::duration m_window;
        std::size_t m_nPerWindow;
        // A few times a server, oldest first: a vector, for a deque's first
        // block alone is half a kilobyte, and the window is kept for every
        // server a session asked.
        std::unordered_map<ServerAddress, std::vector<TimePoint>> m_sent;
        int m_nNotesSinceSweep = 0;
    };

    CWindow m_queries;
    CWindow m_walk;
};

// A clock with the query pace of everything that runs on it. Whoever owns
// the clock owns the pace, so one clock's memory never holds the times of
// another that starts elsewhere.
class CPacedClock : public IClock {
public:
    explicit CPacedClock(const IClock& base) : m_base(base) {}
    CPacedClock(const CPacedClock&) = delete;
    CPacedClock& operator=(const CPacedClock&) = delete;

    TimePoint Now() const override { return m_base.Now(); }
    WallTime WallNow() const override { return m_base.WallNow(); }
    CQueryPace& Pace() const { return m_pace; }

private:
    const IClock& m_base;
    mutable CQueryPace m_pace;
};

// A clock that moves only when told to, with a pace of its own; for tests
// and for replaying.
class CManualPacedClock final : public CPacedClock {
public:
    // The base holds the manual clock by reference and reads it only later.
    explicit CManualPacedClock(TimePoint start = CManualClock().Now())
        : CPacedClock(m_manual), m_manual(start) {}
    void Advance(std::chrono::nanoseconds by) { m_manual.Advance(by); }
    void Set(TimePoint now) { m_manual.Set(now); }

private:
    CManualClock m_manual;
};
