// The details against the real engine: Debian's DarkPlaces dedicated server
// with two bots of its own game data, asked the way a details window asks.
#include "probe/DetailsRun.h"
#include "probe/QueryPace.h"
#include "tests/common/TestSupport.h"
#include "tests/probe/DarkPlacesServer.h"
#include "tests/probe/DetailsSupport.h"
#include "tests/probe/ProbeRunSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

namespace {
std::string Address() {
    return TestHost(2);
}

TEST(DetailsEngineTest, DarkplacesServerWithTwoBots) {
    CPacedClock clock(RealClock());
    if (!CDarkPlacesServer::Available())
        GTEST_SKIP() << "darkplaces-server or fteqcc is missing (Debian packages "
                        "darkplaces-server, fteqcc; scripts/deps test installs them)";
    CDarkPlacesServer dp;
    std::string why;
    ASSERT_TRUE(dp.Start(Address().c_str(), "Varn bots", 8, true, why)) << why;

    // The probe learns that the server speaks getinfo, as a pass would.
    auto info = probetest::Record(Address(), dp.Port());
    ProbeOptions options;
    options.bPing = false;
    options.nQueryWaitMs = 500;
    CProbeRun probe(options, clock);
    probe.Add(info.get());
    probetest::RunToEnd(probe, 5000);
    ASSERT_EQ(info->m_family, ProtocolFamily::DarkPlacesText) << dp.Log();
    EXPECT_EQ(info->m_nPlayers, 2) << dp.Log();

    DetailsOptions detailsOptions;
    detailsOptions.nRequestWaitMs = 500;
    detailsOptions.nRefreshMs = 1500;
    CDetailsRun details(*info, detailsOptions, clock);
    // The pace holds the first getstatus a little over a second after the
    // probe's getinfo; a round or two later the details are there.
    detailstest::RunUntil(
        details, [&details] { return details.Details().bEverAnswered; }, 5000);
    const ServerDetails& d = details.Details();
    ASSERT_TRUE(d.bEverAnswered) << dp.Log();
    ASSERT_EQ(d.players.size(), 2u) << dp.Log();
    std::set<std::string> names;
    for (const PlayerDetails& p : d.players) {
        names.insert(p.szName);
        if (std::string(p.szName) == "Alpha") {
            EXPECT_EQ(p.nFrags, 3);
        }
    }
    EXPECT_EQ(names, (std::set<std::string>{"Alpha", "Beta"}));
    // The rules are the server's own settings.
    bool bHostName = false;
    for (const RuleDetails& r : d.rules)
        bHostName = bHostName ||
                    (std::string(r.szName) == "hostname" && std::string(r.szValue) == "Varn bots");
    EXPECT_TRUE(bHostName);
}
} // namespace
