// The engine against a real DarkPlaces dedicated server on its own protocol,
// which answers getstatus and ignores the 12-byte request. The server runs on
// loopback on game data the test makes: QuakeC compiled with fteqcc and a
// generated map, with two bots where the test asks for them.
#include "tests/common/TestSupport.h"
#include "tests/probe/DarkPlacesServer.h"
#include "tests/probe/ProbeRunSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

namespace {
using probetest::Record;
using probetest::RunToEnd;

std::string Address() {
    return TestHost(1);
}
constexpr char kHostName[] = "Varn DarkPlaces test"; // 20 characters: one is cut
constexpr int kMaxPlayers = 6;
} // namespace

TEST(DarkPlacesServer, AnswersGetstatusWithNamesAndCountsIntoTheRecord) {
    CPacedClock clock(RealClock());
    if (!CDarkPlacesServer::Available())
        GTEST_SKIP() << "darkplaces-server or fteqcc is missing (Debian packages "
                        "darkplaces-server, fteqcc; scripts/deps test installs them)";
    CDarkPlacesServer dp;
    std::string why;
    ASSERT_TRUE(dp.Start(Address().c_str(), kHostName, kMaxPlayers, false, why)) << why;
    const std::uint16_t port = dp.Port();

    auto info = Record(Address(), port);
    ProbeOptions options;
    options.bPing = false;
    options.nQueryWaitMs = 500;
    CProbeRun run(options, clock);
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

// One pass, as of a list: the server of unknown family answers getstatus,
// and its players are in the record, its bots marked, with nothing else
// asked of it.
TEST(DarkPlacesServer, ItsPlayersAndBotsAreInTheRecordOfAPass) {
    CPacedClock clock(RealClock());
    if (!CDarkPlacesServer::Available())
        GTEST_SKIP() << "darkplaces-server or fteqcc is missing (Debian packages "
                        "darkplaces-server, fteqcc; scripts/deps test installs them)";
    CDarkPlacesServer dp;
    std::string why;
    ASSERT_TRUE(dp.Start(TestHost(2).c_str(), "Varn bots", 8, true, why)) << why;
    auto info = Record(TestHost(2), dp.Port());
    // The bots join on the server's first frame and take their names on a
    // later one: a pass that comes before shows them "unconnected", so a
    // pass is made again, in the server's pace, until they are named.
    for (int pass = 0; pass < 4; ++pass) {
        if (pass > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        info->m_family = ProtocolFamily::Unknown;
        ProbeOptions options;
        options.bPing = false;
        options.nQueryWaitMs = 500;
        CProbeRun run(options, clock);
        run.Add(info.get());
        RunToEnd(run, 5000);
        ASSERT_TRUE(run.Finished());
        ASSERT_FALSE(info->m_bNoResponse) << dp.Log();
        if (!info->m_players.empty() && info->m_players[0].name != "unconnected")
            break;
    }
    EXPECT_EQ(info->m_family, ProtocolFamily::DarkPlacesText);
    EXPECT_EQ(info->m_nPlayers, 2);
    ASSERT_EQ(info->m_players.size(), 2u) << dp.Log();
    std::set<std::string> names;
    for (const ServerPlayer& p : info->m_players) {
        names.insert(p.name);
        EXPECT_TRUE(p.bBot) << p.name;
        EXPECT_EQ(p.nPing, 0);
        if (p.name == "Alpha") {
            EXPECT_EQ(p.nFrags, 3);
        }
    }
    EXPECT_EQ(names, (std::set<std::string>{"Alpha", "Beta"}));
    bool bBotsRule = false;
    for (const ServerRule& rule : info->m_rules)
        bBotsRule = bBotsRule || (rule.key == "bots" && rule.value == "2");
    EXPECT_TRUE(bBotsRule);
}
