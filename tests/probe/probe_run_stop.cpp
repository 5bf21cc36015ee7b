// Stopping the probe engine mid-run: finished records keep their results,
// servers in flight keep what their echoes gave and get the mark for a query
// still waiting, servers not started are not touched, and nothing stopped is
// reported as finished.
#include "tests/probe/ProbeRunSupport.h"
#include "tools/fixtures/FakeQuakeServer.h"

#include <gtest/gtest.h>

#include <thread>

namespace {
using fixtures::FakeQuakeServer;
using probetest::kEarlierMaxPlayers;
using probetest::kEarlierPing;
using probetest::kEarlierPlayers;
using probetest::kEarlierTimeouts;
using probetest::Record;

bool Untouched(const CServerInfo& info) {
    return std::string(info.m_strHostName) == "old host" &&
           std::string(info.m_strMapName) == "old map" && info.m_nPing == kEarlierPing &&
           info.m_nTimeouts == kEarlierTimeouts && info.m_nPlayers == kEarlierPlayers &&
           info.m_nMaxPlayers == kEarlierMaxPlayers && !info.m_bNoResponse;
}
} // namespace

TEST(ProbeRunStop, FinishedKeepInFlightEndNotStartedStayAsTheyWere) {
    constexpr int kWaitMs = 2000;
    constexpr int kSilent = 4;
    constexpr int kQueued = 4;
    FakeQuakeServer fast("127.0.50.1");
    ASSERT_TRUE(fast.Ok());
    fast.SetReply("fast", "e4m1", 4, 9);
    // Its players come with its status reply: no walk waits on the clock.
    fast.SetSpeaks(FakeQuakeServer::Speaks::Info);
    std::vector<std::unique_ptr<FakeQuakeServer>> silent;
    std::vector<std::unique_ptr<CServerInfo>> records;
    ProbeOptions options;
    options.nPings = 3;
    options.nPingWaitMs = kWaitMs;
    options.nQueryWaitMs = kWaitMs;
    options.nMaxInFlight = 1 + kSilent; // the fast one's place goes to a silent one
    // Time stands still for the run: nothing in flight can time out, and no
    // place frees but the fast one's.
    CManualPacedClock clock;
    CProbeRun run(options, clock);
    records.push_back(Record("127.0.50.1"));
    run.Add(records.back().get());
    for (int i = 0; i < kSilent + 1 + kQueued; ++i) {
        const std::string address = "127.0.50." + std::to_string(10 + i);
        silent.push_back(std::make_unique<FakeQuakeServer>(address));
        ASSERT_TRUE(silent.back()->Ok());
        silent.back()->SetSilent();
        records.push_back(Record(address));
        run.Add(records.back().get());
    }
    std::vector<CServerInfo*> done;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (done.empty() && std::chrono::steady_clock::now() < end) {
        probetest::Turn(run, 10);
        done = run.TakeCompleted();
    }
    ASSERT_EQ(done.size(), 1u);
    ASSERT_EQ(done[0], records[0].get());
    const int nInFlight = run.InFlight();
    EXPECT_EQ(nInFlight, 1 + kSilent) << "the freed place was taken";
    run.Stop();
    EXPECT_TRUE(run.Finished());
    EXPECT_EQ(run.Done(), 1);
    EXPECT_EQ(run.InFlight(), 0);
    EXPECT_TRUE(run.TakeCompleted().empty()) << "stopped servers are not reported";
    probetest::Turn(run, 10);
    EXPECT_TRUE(run.TakeCompleted().empty());
    // Whatever was sent before the stop arrives before each server goes quiet.
    for (const auto& server : silent)
        server->WaitQuiet(20);

    const CServerInfo& finished = *records[0];
    EXPECT_EQ(finished.m_strHostName, "fast");
    EXPECT_EQ(finished.m_nPlayers, 4);
    EXPECT_EQ(finished.m_players.size(), 4u);
    EXPECT_FALSE(finished.m_bNoResponse);
    EXPECT_EQ(finished.m_nTimeouts, 0);
    EXPECT_GE(finished.m_nPing, 0);
    EXPECT_LT(finished.m_nPing, kWaitMs) << "the echoes', or the query's round trip without them";
    const bool bEcho = probetest::EchoSocketOpens();
    for (int i = 0; i < kSilent + 1 + kQueued; ++i) {
        const CServerInfo& info = *records[i + 1];
        SCOPED_TRACE(ServerText(info.m_addr));
        const bool bStarted = i < nInFlight;
        if (!bStarted) {
            EXPECT_TRUE(Untouched(info));
            EXPECT_TRUE(silent[i]->Received().empty());
            continue;
        }
        if (bEcho) {
            // No echo timed out; the answered ones make the average.
            EXPECT_EQ(info.m_nTimeouts, 0);
            EXPECT_TRUE(info.m_nPing == 9999 || (info.m_nPing >= 0 && info.m_nPing < kWaitMs))
                << info.m_nPing;
        } else {
            // No echo ran and no query was answered: ping and timeouts stay.
            EXPECT_EQ(info.m_nPing, kEarlierPing);
            EXPECT_EQ(info.m_nTimeouts, kEarlierTimeouts);
        }
        EXPECT_EQ(info.m_nPlayers, kEarlierPlayers);
        if (silent[i]->Received().empty()) {
            // The query had not gone out: it did not run.
            EXPECT_EQ(info.m_strHostName, "old host");
            EXPECT_FALSE(info.m_bNoResponse);
        } else {
            EXPECT_EQ(info.m_strHostName, "");
            EXPECT_TRUE(info.m_bNoResponse) << "a query still waiting";
        }
    }
}

TEST(ProbeRunStop, StopBeforeTheFirstStepTouchesNothing) {
    CPacedClock clock(RealClock());
    FakeQuakeServer server("127.0.50.40");
    ASSERT_TRUE(server.Ok());
    auto info = Record("127.0.50.40");
    CProbeRun run(ProbeOptions{}, clock);
    run.Add(info.get());
    EXPECT_FALSE(run.Finished());
    EXPECT_EQ(run.Total(), 1);
    run.Stop();
    probetest::Turn(run, 10);
    EXPECT_TRUE(run.Finished());
    EXPECT_EQ(run.Done(), 0);
    EXPECT_TRUE(run.TakeCompleted().empty());
    EXPECT_TRUE(Untouched(*info));
    EXPECT_EQ(server.WaitQuiet(), 0u);
}
