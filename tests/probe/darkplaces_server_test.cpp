// The engine against a real DarkPlaces dedicated server on its own protocol,
// which answers getinfo and ignores the 12-byte request. The server runs on
// loopback on game data the test makes: QuakeC compiled with fteqcc and a
// generated map.
#include "tests/common/TestSupport.h"
#include "tests/probe/DarkPlacesServer.h"
#include "tests/probe/ProbeRunSupport.h"

#include <gtest/gtest.h>

namespace {
using probetest::Record;
using probetest::RunToEnd;

std::string Address() {
    return TestHost(1);
}
constexpr char kHostName[] = "Varn DarkPlaces test"; // 20 characters: one is cut
constexpr int kMaxPlayers = 6;
} // namespace

TEST(DarkPlacesServer, AnswersGetinfoWithNamesAndCountsIntoTheRecord) {
    if (!CDarkPlacesServer::Available())
        GTEST_SKIP() << "darkplaces-server or fteqcc is missing (Debian packages "
                        "darkplaces-server, fteqcc; scripts/deps test installs them)";
    CDarkPlacesServer dp;
    std::string why;
    ASSERT_TRUE(dp.Start(Address().c_str(), kHostName, kMaxPlayers, false, why)) << why;
    const std::uint16_t port = dp.Port();

    QueryPace::Clear();
    auto info = Record(Address(), port);
    ProbeOptions options;
    options.bPing = false;
    options.nQueryWaitMs = 500;
    CProbeRun run(options);
    run.Add(info.get());
    RunToEnd(run, 5000);
    ASSERT_TRUE(run.Finished());
    EXPECT_FALSE(info->m_bNoResponse) << dp.Log();
    EXPECT_EQ(info->m_strHostName, kHostName);
    EXPECT_EQ(info->m_strMapName, "varn");
    EXPECT_EQ(info->m_nPlayers, 0);
    EXPECT_EQ(info->m_nMaxPlayers, kMaxPlayers);
    EXPECT_EQ(info->m_strModName, "id1");
    EXPECT_GT(info->m_nProtocol, 0);
    EXPECT_EQ(info->m_family, ProtocolFamily::DarkPlacesText);
}
