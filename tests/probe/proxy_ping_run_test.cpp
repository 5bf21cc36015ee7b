// Asking the proxies for their tables: once each, within the query pace,
// each table taken only from its proxy's own address and port, a silent
// proxy given up after the wait; against fake qwfwd proxies on loopback.
#include "app/RunDriver.h"
#include "probe/ProxyPingRun.h"
#include "probe/QueryPace.h"
#include "servers/ServerLine.h"
#include "tests/common/TestSupport.h"
#include "tools/fixtures/FakeQwfwd.h"
#include "tools/fixtures/LoopbackSocket.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace {
using fixtures::FakeQwfwd;

ServerAddress At(const std::string& host, std::uint16_t port) {
    ServerAddress address;
    EXPECT_TRUE(ParseServerText(host.c_str(), host.size(), address)) << host;
    address.port = port;
    return address;
}

// Drives the run to its end, bounded by a generous limit.
void RunToEnd(CProxyPingRun& run, CPacedClock& clock) {
    CRunDriver driver(clock);
    driver.Add(run);
    const TimePoint end = clock.Now() + std::chrono::seconds(20);
    while (!run.Finished() && clock.Now() < end)
        driver.Turn();
}

TEST(ProxyPingRun, EachProxyOnceItsOwnTableOnlyAndTheSilentGivenUp) {
    FakeQwfwd answering(TestHost(1));
    FakeQwfwd silent(TestHost(2));
    FakeQwfwd forged(TestHost(3));
    ASSERT_TRUE(answering.Ok() && silent.Ok() && forged.Ok());
    answering.SetPings({{TestHost(20), 27500, 38}, {TestHost(3), 30000, 12}});
    silent.SetPingStatusSilent(true);
    // The forged proxy's table comes from another port of its address.
    const int other = fixtures::BindLoopback(TestHost(3), 0, SOCK_DGRAM);
    ASSERT_GE(other, 0);
    forged.SetPings({{TestHost(20), 27500, 1}});
    forged.SetPingStatusFrom(other);

    CPacedClock clock(RealClock());
    const ServerAddress a = At(TestHost(1), answering.Port());
    const std::vector<ProxyAsk> asks = {{a, 25},
                                        {At(TestHost(2), silent.Port()), 30},
                                        {At(TestHost(3), forged.Port()), 5},
                                        {a, 25},                  // named twice, asked once
                                        {At("[::1]", 30000), 5}}; // no IPv6 table
    CProxyPingRun run(asks, 300, clock);
    RunToEnd(run, clock);
    ASSERT_TRUE(run.Finished());
    EXPECT_EQ(run.Sent(), 3);
    ASSERT_EQ(run.Tables().size(), 1u);
    const ProxyTable& table = run.Tables()[0];
    EXPECT_EQ(table.proxy, a);
    EXPECT_EQ(table.nPlayerPingMs, 25);
    EXPECT_EQ(table.pingsMs.size(), 2u);
    EXPECT_EQ(table.pingsMs.at(At(TestHost(20), 27500)), 38);
    EXPECT_EQ(table.pingsMs.at(At(TestHost(3), 30000)), 12);
    EXPECT_EQ(answering.PingStatusRequests(), 1);
    EXPECT_EQ(silent.PingStatusRequests(), 1);
    EXPECT_EQ(forged.PingStatusRequests(), 1);
    ::close(other);
}

// A proxy the pass queried a moment ago waits for its pace: the run is due
// when the pace allows, sends nothing before, and notes what it sent.
TEST(ProxyPingRun, KeepsTheQueryPace) {
    CManualPacedClock clock;
    const ServerAddress proxy = At(TestHost(5), 30000);
    clock.Pace().NoteSent(proxy, clock.Now());
    const TimePoint allowed = clock.Pace().NextAllowed(proxy, clock.Now());
    ASSERT_GT(allowed, clock.Now());
    CProxyPingRun run({{proxy, 20}}, 500, clock);
    run.Process(Ready(), clock.Now());
    EXPECT_EQ(run.Sent(), 0);
    EXPECT_EQ(run.NextDue(), allowed);
    clock.Set(allowed - std::chrono::milliseconds(1));
    run.Process(Ready(), clock.Now());
    EXPECT_EQ(run.Sent(), 0);
    clock.Set(allowed);
    run.Process(Ready(), clock.Now());
    EXPECT_EQ(run.Sent(), 1);
    // Now noted: the next query to it waits again.
    EXPECT_GT(clock.Pace().NextAllowed(proxy, clock.Now()), clock.Now());
    // Its wait ends the run without a table.
    EXPECT_EQ(run.NextDue(), allowed + std::chrono::milliseconds(500));
    clock.Advance(std::chrono::milliseconds(500));
    run.Process(Ready(), clock.Now());
    EXPECT_TRUE(run.Finished());
    EXPECT_TRUE(run.Tables().empty());
}

} // namespace
