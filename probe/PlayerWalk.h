// NetQuake's player walk inside a probe run: once the server's reply told
// how many play, one player request at a time for players 0, 1, ..., the
// next after the reply or after a short wait. A server skips a number it
// has no player for, so one unanswered request passes on; two in a row
// mean the server went quiet and end the walk. Whoever drives it keeps the
// pace and the send rate.
#pragma once

#include "platform/os/Clock.h"
#include "probe/ServerDetails.h"

#include <chrono>
#include <cstddef>
#include <vector>

class CPlayerWalk {
public:
    // A reply's wait: a few of the server's own round trips, no shorter than
    // kMinWait (the round trip may have been lucky) and no longer than the
    // query's one wait.
    static constexpr std::chrono::milliseconds kMinWait{100};
    static TimePoint::duration WaitFor(TimePoint::duration roundTrip,
                                       TimePoint::duration queryWait);

    // Starts a walk for nPlayers players (at most kMaxKeptPlayers are asked),
    // each request waiting wait.
    void Begin(int nPlayers, TimePoint::duration wait);
    // Begun and not ended.
    bool Active() const { return m_bActive; }
    // Active with no request out: the next may go when the pace allows.
    bool Sendable() const { return m_bActive && !m_bWaiting; }
    bool Waiting() const { return m_bActive && m_bWaiting; }

    // The request for the next player into out; its size, 0 when none fits.
    std::size_t Request(unsigned char* out, std::size_t size) const;
    // The request went out now (or was lost on the way: the wait decides).
    void Sent(TimePoint now);
    TimePoint Deadline() const { return m_deadline; }

    // A datagram from the server: true when it answers the request out.
    bool Take(const unsigned char* data, int n);
    // The wait of the request out ran out by now.
    void Expire(TimePoint now);
    void End() { m_bActive = false; }
    // Begun and ended, its players not yet taken; Taken() makes it false.
    bool Ended() const { return m_bBegun && !m_bActive; }
    void Taken() { m_bBegun = false; }

    // The players answered so far, in the order asked.
    const std::vector<PlayerDetails>& Players() const { return m_players; }

private:
    void Next();

    bool m_bActive = false;
    bool m_bBegun = false;
    bool m_bWaiting = false;
    int m_nCount = 0;
    int m_nNext = 0;
    int m_nMissed = 0; // unanswered in a row
    TimePoint::duration m_wait{};
    TimePoint m_deadline;
    std::vector<PlayerDetails> m_players;
};
