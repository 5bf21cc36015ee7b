// What the probe run does with a server of each address family.
#include "tests/probe/ProbeRunSupport.h"
#include "tools/fixtures/FakeQuakeServer.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace probetest;
using fixtures::FakeQuakeServer;

namespace {
class ProbeRunFamilies : public ::testing::Test {
protected:
    void SetUp() override { QueryPace::Clear(); }
};
} // namespace

// The sockets speak IPv4 only: an IPv6 server is not asked yet, so its
// record keeps what it had instead of being marked silent, while the IPv4
// servers of the same run are probed as ever.
TEST_F(ProbeRunFamilies, AnIpv6ServerIsNotSentToAndKeepsItsRecord) {
    FakeQuakeServer v4("127.0.98.1");
    ASSERT_TRUE(v4.Ok());
    v4.SetReply("v4 host", "e1m1", 2, 8);
    auto r4 = Record("127.0.98.1");
    auto r6 = Record("[::1]");
    ASSERT_EQ(r6->m_addr.Family(), AddressFamily::IPv6);
    ProbeOptions options;
    options.nPings = 1;
    options.nPingWaitMs = 200;
    options.nQueryWaitMs = 200;
    CProbeRun run(options);
    run.Add(r6.get());
    run.Add(r4.get());
    const std::vector<CServerInfo*> done = RunToEnd(run);
    ASSERT_TRUE(run.Finished());
    EXPECT_EQ(std::count(done.begin(), done.end(), r6.get()), 1);
    EXPECT_EQ(std::count(done.begin(), done.end(), r4.get()), 1);

    EXPECT_EQ(r4->m_strHostName, "v4 host");
    EXPECT_FALSE(r4->m_bNoResponse);
    EXPECT_EQ(v4.Received().size(), 1u);

    EXPECT_EQ(r6->m_strHostName, "old host");
    EXPECT_EQ(r6->m_strMapName, "old map");
    EXPECT_EQ(r6->m_nPing, kEarlierPing);
    EXPECT_EQ(r6->m_nTimeouts, kEarlierTimeouts);
    EXPECT_FALSE(r6->m_bNoResponse);
    EXPECT_EQ(r6->m_family, ProtocolFamily::Unknown);
}
