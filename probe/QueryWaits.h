// The three waits of a query, as one-at-a-time probing has them: the query
// ends three waits after it went unless a datagram from the server that is
// no answer comes first. Such a datagram spends the wait it came in (and
// any wait that passed before it), and the next wait starts then.
#pragma once

#include "platform/os/Clock.h"

class CQueryWaits {
public:
    static constexpr int kWaits = 3;

    // The query went at sent; each wait is wait long.
    void Begin(TimePoint sent, TimePoint::duration wait);
    // A datagram that is no answer came at the time (no earlier than the
    // current wait's start). True when that spent the last wait.
    bool Spend(TimePoint at);
    // When the query ends unless something else ends it first.
    TimePoint Deadline() const { return m_deadline; }

private:
    TimePoint::duration m_wait{};
    TimePoint m_start{}; // of the current wait
    int m_nUsed = 0;
    TimePoint m_deadline{};
};
