#include "probe/QwPing.h"

#include <algorithm>
#include <chrono>

bool IsQwPingReply(const std::uint8_t* data, std::size_t size) {
    return data && size == 1 && data[0] == 'l';
}

void CQwPingSeries::Begin(int nPings) {
    m_nToSend = std::max(0, nPings);
    m_waiting.clear();
    m_tally = EchoTally{};
    m_tally.nRequested = m_nToSend;
}

void CQwPingSeries::Sent(WallTime sent, TimePoint deadline) {
    if (m_nToSend <= 0)
        return;
    --m_nToSend;
    m_waiting.push_back({sent, deadline});
}

void CQwPingSeries::SendFailed() {
    if (m_nToSend <= 0)
        return;
    --m_nToSend;
    ++m_tally.nTimeouts;
}

bool CQwPingSeries::Take(WallTime stamp, TimePoint received) {
    // What ran out before the answer came is no longer matched to it; an
    // answer at the very deadline still counts.
    while (!m_waiting.empty() && m_waiting.front().deadline < received) {
        ++m_tally.nTimeouts;
        m_waiting.erase(m_waiting.begin());
    }
    if (m_waiting.empty())
        return false;
    const Request request = m_waiting.front();
    m_waiting.erase(m_waiting.begin());
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(stamp - request.sent).count();
    ++m_tally.nAnswered;
    m_tally.nSum += static_cast<std::uint32_t>(std::clamp<long long>(ms, 0, 1 << 30));
    return true;
}

void CQwPingSeries::Expire(TimePoint now) {
    // Every request has the same wait, so the oldest runs out first.
    while (!m_waiting.empty() && m_waiting.front().deadline <= now) {
        ++m_tally.nTimeouts;
        m_waiting.erase(m_waiting.begin());
    }
}
