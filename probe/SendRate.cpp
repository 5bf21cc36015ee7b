#include "probe/SendRate.h"

#include <algorithm>

namespace {
// Room for the packets of one driver turn at full rate: the turn polls up
// to 10 ms and the window may draw for as long again, and a bucket smaller
// than that loses the turn's tokens while the window is busy.
constexpr double kBurstSeconds = 0.020;
constexpr int kWalkRateShare = 2;
constexpr int kMinWalkRate = 20;
} // namespace

CSendRate::CSendRate(double perSecond) {
    const double rate = std::max(1.0, perSecond);
    m_hold = std::clamp(rate * kBurstSeconds, 1.0, rate);
    m_bucket.Init(rate, m_hold);
}

double CSendRate::WalkRate(int nSendRate) {
    return std::max<double>(kMinWalkRate, nSendRate / kWalkRateShare);
}
