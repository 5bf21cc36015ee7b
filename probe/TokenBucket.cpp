#include "probe/TokenBucket.h"

#include <algorithm>
#include <chrono>

namespace {
// What the sums of small refills may lose to rounding, so that a token is
// whole at the very time it was promised.
constexpr double kTokenSlack = 1e-9;
} // namespace

void CTokenBucket::Init(double perSecond, double size) {
    m_perSecond = perSecond;
    m_size = size;
    m_tokens = size;
}

void CTokenBucket::Refill(TimePoint now) {
    const double seconds = std::chrono::duration<double>(now - m_lastRefill).count();
    if (seconds <= 0)
        return;
    m_lastRefill = now;
    m_tokens = std::min(m_size, m_tokens + seconds * m_perSecond);
}

bool CTokenBucket::Take() {
    if (m_tokens < 1.0 - kTokenSlack)
        return false;
    m_tokens -= 1.0;
    return true;
}

TimePoint CTokenBucket::NextToken(TimePoint now) const {
    if (m_tokens >= 1.0 - kTokenSlack)
        return now;
    const double seconds = (1.0 - m_tokens) / m_perSecond;
    // Rounded up, so that the token is whole when the time comes.
    return now + std::chrono::ceil<TimePoint::duration>(std::chrono::duration<double>(seconds));
}
