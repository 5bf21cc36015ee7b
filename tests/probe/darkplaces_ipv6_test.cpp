// A real DarkPlaces server on ::1 that heartbeats to a fake master over
// IPv6: the master lists it after the getinfo exchange, the master query
// finds it through getserversExt, and the probe run asks it over IPv6.
#include "app/RunDriver.h"
#include "sources/MasterQuery.h"
#include "tests/common/TestSupport.h"
#include "tests/probe/DarkPlacesServer.h"
#include "tests/probe/ProbeRunSupport.h"
#include "tools/fixtures/FakeMaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {
constexpr char kHostName[] = "Varn over IPv6";
constexpr char kGame[] = "DarkPlaces-Quake";
} // namespace

TEST(DarkPlacesIpv6, HeartbeatsToAnIpv6MasterAndIsFoundThroughGetserversExt) {
    CPacedClock clock(RealClock());
    if (!CDarkPlacesServer::Available())
        GTEST_SKIP() << "darkplaces-server or fteqcc is missing (Debian packages "
                        "darkplaces-server, fteqcc; scripts/deps test installs them)";
    SKIP_UNLESS_IPV6_LOOPBACK();
    fixtures::FakeMaster master("::1");
    ASSERT_TRUE(master.Ok());
    master.SetHeartbeats(true);
    CDarkPlacesServer dp;
    dp.SetMaster(master.HostText());
    std::string why;
    ASSERT_TRUE(dp.Start(TestHostText(1), kHostName, 8, false, why)) << why;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    while (master.HeartbeatGames().empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(master.HeartbeatGames().empty()) << dp.Log();
    EXPECT_EQ(master.HeartbeatGames()[0], kGame);

    MasterQueryOptions options;
    options.nWaitMs = 500;
    CMasterQuery query(master.HostText().c_str(), {kGame}, options, RealClock());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!query.Finished() && std::chrono::steady_clock::now() < end) {
        CRunDriver driver(RealClock());
        driver.Add(query);
        driver.Turn();
    }
    EXPECT_EQ(query.GetOutcome(), CMasterQuery::Outcome::Complete);
    EXPECT_EQ(master.ExtRequests(), std::vector<bool>{true});
    ServerAddress expected;
    ASSERT_TRUE(ParseServerText("[::1]", 5, expected));
    expected.port = dp.Port();
    ASSERT_EQ(query.Servers(), std::vector<ServerAddress>{expected});

    // The server answers one getinfo a second from an address, and the
    // master on ::1 has just asked.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    auto info = probetest::Record("[::1]", dp.Port());
    ProbeOptions probe;
    probe.bPing = false;
    probe.nQueryWaitMs = 500;
    CProbeRun run(probe, clock);
    run.Add(info.get());
    probetest::RunToEnd(run, 5000);
    ASSERT_TRUE(run.Finished());
    EXPECT_FALSE(info->m_bNoResponse) << dp.Log();
    EXPECT_EQ(info->m_strHostName, kHostName);
}
