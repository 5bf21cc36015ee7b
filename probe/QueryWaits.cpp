/*
 * Keeps the deadline of a query as its waits are spent.
 */
#include "probe/QueryWaits.h"

#include <algorithm>

void CQueryWaits::Begin(TimePoint sent, TimePoint::duration wait) {
    m_wait = wait;
    m_start = sent;
    m_nUsed = 0;
    m_deadline = sent + wait * kWaits;
}

bool CQueryWaits::Spend(TimePoint at) {
    at = std::max(at, m_start);
    // Whole waits already past are counted first: with 1 s waits, a datagram at 1.5 s spends two
    // and moves the deadline to 2.5 s.
    if (m_wait > TimePoint::duration::zero())
        m_nUsed += static_cast<int>((at - m_start) / m_wait);
    ++m_nUsed;
    m_start = at;
    if (m_nUsed >= kWaits)
        return true;
    m_deadline = at + m_wait * (kWaits - m_nUsed);
    return false;
}
