// Where the engines get the time: injected, so timing rules can be tested
// on a clock the test moves.
#pragma once

#include <chrono>

using SteadyClock = std::chrono::steady_clock;
using TimePoint = SteadyClock::time_point;
using WallTime = std::chrono::system_clock::time_point;

class IClock {
public:
    virtual ~IClock() = default;
    virtual TimePoint Now() const = 0;
    // The date and time for people to read ("no answer since 21:04").
    virtual WallTime WallNow() const = 0;
};

// The real monotonic clock, and the real wall clock beside it.
class CSteadyClock final : public IClock {
public:
    TimePoint Now() const override { return SteadyClock::now(); }
    WallTime WallNow() const override { return std::chrono::system_clock::now(); }
};

// The process's one real clock, for callers that inject nothing else.
IClock& RealClock();

// A clock that moves only when told to; for tests and for replaying. Where
// it starts is arbitrary: nothing may depend on it. Its wall time moves with
// it from a fixed date.
class CManualClock final : public IClock {
public:
    explicit CManualClock(TimePoint start = TimePoint{} + std::chrono::hours(1)) : m_now(start) {}
    TimePoint Now() const override { return m_now; }
    WallTime WallNow() const override {
        return kWallStart + std::chrono::duration_cast<WallTime::duration>(m_now - m_start);
    }
    void Advance(std::chrono::nanoseconds by) { m_now += by; }
    void Set(TimePoint now) { m_now = now; }

private:
    // 2026-01-01 00:00:00 UTC.
    static constexpr WallTime kWallStart{std::chrono::seconds(1767225600)};
    TimePoint m_now;
    TimePoint m_start = m_now;
};
