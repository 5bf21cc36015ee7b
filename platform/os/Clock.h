// Where the engines get the time: injected, so timing rules can be tested
// on a clock the test moves.
#pragma once

#include <chrono>

using SteadyClock = std::chrono::steady_clock;
using TimePoint = SteadyClock::time_point;

class IClock {
public:
    virtual ~IClock() = default;
    virtual TimePoint Now() const = 0;
};

// The real monotonic clock.
class CSteadyClock final : public IClock {
public:
    TimePoint Now() const override { return SteadyClock::now(); }
};

// The process's one real clock, for callers that inject nothing else.
IClock& RealClock();

// A clock that moves only when told to; for tests and for replaying.
class CManualClock final : public IClock {
public:
    explicit CManualClock(TimePoint start = TimePoint{} + std::chrono::hours(1)) : m_now(start) {}
    TimePoint Now() const override { return m_now; }
    void Advance(std::chrono::nanoseconds by) { m_now += by; }
    void Set(TimePoint now) { m_now = now; }

private:
    TimePoint m_now;
};
