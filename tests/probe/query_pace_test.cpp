// The process's memory of when each server was queried: one exchange a
// little over a second apart and twelve within thirty seconds, per address
// and port, and a sweep that forgets only what has left the window.
#include "probe/QueryPace.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {
using namespace std::chrono_literals;
using QueryPace::Clock;

class QueryPaceTest : public ::testing::Test {
protected:
    void SetUp() override { QueryPace::Clear(); }
    void TearDown() override { QueryPace::Clear(); }
    const Clock::time_point t0 = Clock::time_point{} + 1h;
};
} // namespace

TEST_F(QueryPaceTest, OneASecondAndTwelveInThirtySeconds) {
    const ServerAddress a = ServerAddress::FromIpv4(0x0100007f, 26000);
    const ServerAddress otherPort = ServerAddress::FromIpv4(0x0100007f, 26001);
    EXPECT_EQ(QueryPace::NextAllowed(a, t0), t0);
    QueryPace::NoteSent(a, t0);
    EXPECT_EQ(QueryPace::NextAllowed(a, t0 + 300ms), t0 + 1100ms);
    EXPECT_EQ(QueryPace::NextAllowed(otherPort, t0 + 300ms), t0 + 300ms);
    for (int i = 1; i < 12; ++i)
        QueryPace::NoteSent(a, t0 + std::chrono::seconds(i));
    // Twelve in the window: the thirteenth waits for the first to leave it.
    EXPECT_EQ(QueryPace::NextAllowed(a, t0 + 12s), t0 + 30s);
    EXPECT_EQ(QueryPace::NextAllowed(a, t0 + 31s), t0 + 31s);
    QueryPace::Clear();
    EXPECT_EQ(QueryPace::NextAllowed(a, t0 + 12s), t0 + 12s);
}

TEST_F(QueryPaceTest, TheSweepKeepsServersAskedWithinTheWindow) {
    // Sweeps come every few thousand notes; many servers asked in one pass
    // cross several of them.
    const ServerAddress recent = ServerAddress::FromIpv4(0x0100007f, 26000);
    const ServerAddress twelve = ServerAddress::FromIpv4(0x0200007f, 26000);
    const ServerAddress old = ServerAddress::FromIpv4(0x0300007f, 26000);
    QueryPace::NoteSent(old, t0 - 31s);
    for (int i = 0; i < 12; ++i)
        QueryPace::NoteSent(twelve, t0 - 29s + std::chrono::seconds(i));
    QueryPace::NoteSent(recent, t0);
    for (std::uint32_t i = 0; i < 10000; ++i)
        QueryPace::NoteSent(ServerAddress::FromIpv4(0x0a000000u + i, 26000), t0 + 500ms);
    EXPECT_EQ(QueryPace::NextAllowed(recent, t0 + 600ms), t0 + 1100ms);
    EXPECT_EQ(QueryPace::NextAllowed(twelve, t0 + 600ms), t0 + 1s);
    EXPECT_EQ(QueryPace::NextAllowed(old, t0 + 600ms), t0 + 600ms);
    EXPECT_EQ(QueryPace::NextAllowed(ServerAddress::FromIpv4(0x0a000000u, 26000), t0 + 600ms),
              t0 + 1600ms);
}
