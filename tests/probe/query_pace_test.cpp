// The memory of when each server was queried: one exchange a little over a
// second apart and twelve within thirty seconds, per address and port, a
// sweep that forgets only what has left the window, and one memory per
// clock, wherever each clock starts.
#include "probe/QueryPace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {
using namespace std::chrono_literals;

// Where a clock starts is arbitrary: a machine that just booted, one up for
// a year, a manual clock's own start.
const TimePoint kStarts[] = {TimePoint{}, TimePoint{} + 60s, CManualClock().Now(),
                             TimePoint{} + 400 * 24h};
} // namespace

TEST(QueryPaceTest, OneASecondAndTwelveInThirtySecondsWhereverTheClockStarts) {
    for (const TimePoint t0 : kStarts) {
        SCOPED_TRACE(t0.time_since_epoch().count());
        CQueryPace pace;
        const ServerAddress a = ServerAddress::FromIpv4(0x0100007f, 26000);
        const ServerAddress otherPort = ServerAddress::FromIpv4(0x0100007f, 26001);
        EXPECT_EQ(pace.NextAllowed(a, t0), t0);
        pace.NoteSent(a, t0);
        EXPECT_EQ(pace.NextAllowed(a, t0 + 300ms), t0 + 1100ms);
        EXPECT_EQ(pace.NextAllowed(otherPort, t0 + 300ms), t0 + 300ms);
        for (int i = 1; i < 12; ++i)
            pace.NoteSent(a, t0 + std::chrono::seconds(i));
        // Twelve in the window: the thirteenth waits a little over thirty
        // seconds after the first, so a server's count after jitter holds twelve.
        EXPECT_EQ(pace.NextAllowed(a, t0 + 12s), t0 + 31s);
        EXPECT_GT(pace.NextAllowed(a, t0 + 12s), t0 + 30s);
        EXPECT_EQ(pace.NextAllowed(a, t0 + 31s), t0 + 31s);
        EXPECT_EQ(CQueryPace().NextAllowed(a, t0 + 12s), t0 + 12s) << "a fresh pace knows nothing";
    }
}

// A send noted after a later one (an exchange counted late) still counts
// where it happened: neither the gap after the latest send nor the window
// of the twelve latest is lost.
TEST(QueryPaceTest, AnExchangeNotedLateCountsWhereItHappened) {
    const ServerAddress a = ServerAddress::FromIpv4(0x0100007f, 26000);
    const TimePoint t0 = TimePoint{} + 60s;
    struct Case {
        const char* what;
        std::vector<std::chrono::milliseconds> notes; // in the order noted
        std::chrono::milliseconds asked;
        std::chrono::milliseconds allowed;
    };
    const Case cases[] = {
        {"the latest noted first", {5000ms, 3000ms}, 5500ms, 6100ms},
        {"in order", {3000ms, 5000ms}, 5500ms, 6100ms},
        {"twelve, the first noted last",
         {2s, 4s, 6s, 8s, 10s, 12s, 14s, 16s, 18s, 20s, 22s, 1s},
         23s,
         32s},
        {"twelve, one in the middle noted last",
         {1s, 2s, 3s, 4s, 5s, 7s, 8s, 9s, 10s, 11s, 12s, 6s},
         13s,
         32s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQueryPace pace;
        for (const auto note : c.notes)
            pace.NoteSent(a, t0 + note);
        EXPECT_EQ(pace.NextAllowed(a, t0 + c.asked), t0 + c.allowed);
    }
}

TEST(QueryPaceTest, TheWalkHasTwentyFiftyMillisecondsApartWithinItsWindow) {
    CQueryPace pace;
    const TimePoint t0 = TimePoint{} + 5s;
    const ServerAddress a = ServerAddress::FromIpv4(0x0100007f, 26000);
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(pace.NextWalkAllowed(a, t0 + i * 50ms), t0 + i * 50ms);
        pace.NoteWalkSent(a, t0 + i * 50ms);
    }
    EXPECT_EQ(pace.NextWalkAllowed(a, t0 + 960ms), t0 + 1100ms);
    EXPECT_EQ(pace.NextAllowed(a, t0 + 960ms), t0 + 960ms) << "the walk is not the query";
}

TEST(QueryPaceTest, TheSweepKeepsServersAskedWithinTheWindow) {
    // Sweeps come every few thousand notes; many servers asked in one pass
    // cross several of them.
    CQueryPace pace;
    const TimePoint t0 = TimePoint{} + 1h;
    const ServerAddress recent = ServerAddress::FromIpv4(0x0100007f, 26000);
    const ServerAddress twelve = ServerAddress::FromIpv4(0x0200007f, 26000);
    const ServerAddress old = ServerAddress::FromIpv4(0x0300007f, 26000);
    pace.NoteSent(old, t0 - 31s);
    for (int i = 0; i < 12; ++i)
        pace.NoteSent(twelve, t0 - 29s + std::chrono::seconds(i));
    pace.NoteSent(recent, t0);
    for (std::uint32_t i = 0; i < 10000; ++i)
        pace.NoteSent(ServerAddress::FromIpv4(0x0a000000u + i, 26000), t0 + 500ms);
    EXPECT_EQ(pace.NextAllowed(recent, t0 + 600ms), t0 + 1100ms);
    EXPECT_EQ(pace.NextAllowed(twelve, t0 + 600ms), t0 + 2s) << "31 s after the first of them";
    EXPECT_EQ(pace.NextAllowed(old, t0 + 600ms), t0 + 600ms);
    EXPECT_EQ(pace.NextAllowed(ServerAddress::FromIpv4(0x0a000000u, 26000), t0 + 600ms),
              t0 + 1600ms);
}

TEST(QueryPaceTest, EachClockKeepsItsOwnMemory) {
    // A manual clock an hour ahead of a machine that booted a minute ago:
    // what it noted must not hold back the real clock's queries.
    CManualPacedClock ahead(TimePoint{} + 1h);
    CManualPacedClock booted(TimePoint{} + 60s);
    const ServerAddress a = ServerAddress::FromIpv4(0x0100007f, 26000);
    ahead.Pace().NoteSent(a, ahead.Now());
    EXPECT_EQ(booted.Pace().NextAllowed(a, booted.Now()), booted.Now());
    EXPECT_EQ(ahead.Pace().NextAllowed(a, ahead.Now()), ahead.Now() + 1100ms);
    // A clock's wall time moves with it, for the times shown to people.
    const WallTime wall = ahead.WallNow();
    ahead.Advance(90s);
    EXPECT_EQ(ahead.WallNow() - wall, 90s);
}
