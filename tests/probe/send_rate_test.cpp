// The probe run's send rate on the manual clock: so many packets a second
// and the bucket's hold on top once, never a second's worth held, the hold
// refilled by a turn's idle time and no more, and packets sent on credit
// waited off.
#include "probe/QueryPace.h"
#include "probe/SendRate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {
using namespace std::chrono_literals;

// Sends as the probe run does: each turn whatever the rate lets go, then the
// clock moves on to when the next may go. The times of the sends, for span.
std::vector<TimePoint> SendFor(CSendRate& rate, CManualPacedClock& clock,
                               TimePoint::duration span) {
    const TimePoint start = clock.Now();
    rate.Start(start);
    std::vector<TimePoint> sent;
    while (clock.Now() < start + span) {
        rate.Refill(clock.Now());
        while (rate.Take())
            sent.push_back(clock.Now());
        clock.Set(rate.NextToken(clock.Now()));
    }
    return sent;
}

long CountIn(const std::vector<TimePoint>& sent, TimePoint from, TimePoint to) {
    long n = 0;
    for (const TimePoint t : sent)
        n += t >= from && t < to;
    return n;
}
} // namespace

TEST(SendRate, SendsTheRateEachSecondAndTheHoldOnceOnTop) {
    struct Case {
        int perSecond;
        int hold; // a fifth of a hundredth of a second's packets, at least one
    };
    const Case cases[] = {{1, 1}, {30, 1}, {200, 4}, {5000, 100}, {20000, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perSecond);
        CManualPacedClock clock;
        CSendRate rate(c.perSecond);
        EXPECT_EQ(rate.Hold(), c.hold);
        const TimePoint t0 = clock.Now();
        const std::vector<TimePoint> sent = SendFor(rate, clock, 5s);
        // The full bucket at once, then one packet each 1/rate: the rate's
        // last packet of the first second comes at its end.
        EXPECT_EQ(CountIn(sent, t0, t0 + 1s), c.hold + c.perSecond - 1);
        for (int second = 1; second < 5; ++second)
            EXPECT_EQ(CountIn(sent, t0 + second * 1s, t0 + (second + 1) * 1s), c.perSecond)
                << "second " << second;
        for (std::size_t i = 1; i < sent.size(); ++i)
            ASSERT_LE(sent[i - 1], sent[i]);
    }
}

TEST(SendRate, TheHoldIsATurnsWorthAndNeverASecondsWorth) {
    struct Case {
        const char* what;
        int perSecond;
        TimePoint::duration idle;
        int nAtOnce;
    };
    const Case cases[] = {
        {"a turn's idle time refills the hold", 5000, 20ms, 100},
        {"half a turn half of it", 5000, 10ms, 50},
        {"a long idle time no more than the hold", 5000, 3s, 100},
        {"a rate of one a second holds one, not a fraction", 1, 10s, 1},
        {"a slow rate holds one", 40, 10s, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CManualPacedClock clock;
        CSendRate rate(c.perSecond);
        EXPECT_LE(rate.Hold(), c.perSecond);
        rate.Start(clock.Now());
        while (rate.Take()) {
        } // empty to begin with
        clock.Advance(c.idle);
        rate.Refill(clock.Now());
        int n = 0;
        while (rate.Take())
            ++n;
        EXPECT_EQ(n, c.nAtOnce);
    }
}

TEST(SendRate, PacketsOnCreditAreWaitedOff) {
    CManualPacedClock clock;
    CSendRate rate(10); // one packet each 100 ms, a hold of one
    const TimePoint t0 = clock.Now();
    rate.Start(t0);
    ASSERT_TRUE(rate.Take());
    rate.Owe(2.0); // two more went with it
    EXPECT_EQ(rate.NextToken(t0), t0 + 300ms);
    rate.Refill(t0 + 299ms);
    EXPECT_FALSE(rate.Take());
    rate.Refill(t0 + 300ms);
    EXPECT_TRUE(rate.Take());
    EXPECT_FALSE(rate.Take());
}

TEST(SendRate, TheWalkHasHalfTheRateAndOneWalksPaceAtLeast) {
    struct Case {
        int nSendRate;
        double walk;
    };
    const Case cases[] = {{5000, 2500}, {101, 50}, {40, 20}, {39, 20}, {1, 20}};
    for (const Case& c : cases)
        EXPECT_EQ(CSendRate::WalkRate(c.nSendRate), c.walk) << c.nSendRate;
}
