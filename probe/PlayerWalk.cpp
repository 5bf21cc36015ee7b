/*
 * Steps through the player numbers with one request out at a time: the driver sends what Request
 * builds, calls Sent, then feeds datagrams to Take and the clock to Expire until the walk ends.
 */
#include "probe/PlayerWalk.h"

#include "probe/PlayerInfo.h"
#include "servers/PlayerNames.h"

#include <algorithm>

namespace {
constexpr int kRoundTrips = 3;
constexpr int kMissesToEnd = 2;
} // namespace

TimePoint::duration CPlayerWalk::WaitFor(TimePoint::duration roundTrip,
                                         TimePoint::duration queryWait) {
    // With a query wait of 800 ms, a 20 ms round trip gives 100, 50 gives 150 and 300 gives 800.
    const TimePoint::duration wait =
        std::max<TimePoint::duration>(roundTrip * kRoundTrips, kMinWait);
    return std::min(wait, queryWait);
}

void CPlayerWalk::Begin(int nPlayers, TimePoint::duration wait) {
    m_nCount = std::clamp(nPlayers, 0, static_cast<int>(kMaxKeptPlayers));
    m_nNext = 0;
    m_nMissed = 0;
    m_wait = wait;
    m_bWaiting = false;
    m_players.clear();
    m_bActive = m_nCount > 0;
    // With no players the walk never counts as begun, so Ended() stays false.
    m_bBegun = m_bActive;
}

std::size_t CPlayerWalk::Request(unsigned char* out, std::size_t size) const {
    return BuildPlayerInfoRequest(m_nNext, out, size);
}

void CPlayerWalk::Sent(TimePoint now) {
    m_bWaiting = true;
    m_deadline = now + m_wait;
}

bool CPlayerWalk::Take(const unsigned char* data, int n) {
    if (!Waiting())
        return false;
    int number = -1;
    PlayerDetails player;
    // A late reply for an earlier number is ignored, and the current wait runs on.
    if (!ParsePlayerInfoReply(data, n, &number, &player) || number != m_nNext)
        return false;
    m_players.push_back(player);
    m_nMissed = 0;
    Next();
    return true;
}

void CPlayerWalk::Expire(TimePoint now) {
    if (!Waiting() || now < m_deadline)
        return;
    if (++m_nMissed >= kMissesToEnd) {
        m_bActive = false;
        return;
    }
    Next();
}

void CPlayerWalk::Next() {
    m_bWaiting = false;
    if (++m_nNext >= m_nCount)
        m_bActive = false;
}
