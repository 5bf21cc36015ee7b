// The player walk of the probe run: a NetQuake server that told of players
// is asked for them one at a time after its reply, within the walk's pace,
// and what it answered goes into the record. The test plays the server
// over a loopback socket and moves the run's clock itself.
#include "probe/PlayerWalk.h"
#include "tests/common/TestSupport.h"
#include "tests/probe/ProbeClockRig.h"
#include "tests/probe/ProbeRunSupport.h"
#include "tools/fixtures/FakeDetailsServer.h"
#include "tools/fixtures/FakeQuakeServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

using namespace probetest;
using namespace std::chrono_literals;
using fixtures::FakeDetailsServer;
using fixtures::FakeQuakeServer;

namespace {
constexpr int kWaitMs = 400;

ProbeOptions QueryOnly() {
    ProbeOptions options;
    options.bPing = false;
    options.nQueryWaitMs = kWaitMs;
    return options;
}

bool IsPlayerRequest(const Bytes& d) {
    return d.size() == 6 && d[0] == 0x80 && d[3] == 6 && d[4] == 3;
}

bool IsServerInfoRequest(const Bytes& d) {
    return d.size() == 12 && d[0] == 0x80 && d[4] == 2;
}

// The server the test plays: it tells nTold players and answers the
// numbers it has, each reply at once.
struct PlayedServer {
    explicit PlayedServer(const std::string& address) : sink(address) {}
    CSink sink;
    int nTold = 0;
    std::vector<FakeDetailsServer::Player> players; // by number
    std::set<int> answers;                          // the numbers it answers
    std::vector<int> asked;                         // player numbers, in order
    std::vector<TimePoint> at;                      // when each request went, the info one first
    int nMostAtOnce = 0;                            // player requests out together

    // Takes what came and answers it; true when an answer went.
    bool Serve(TimePoint now) {
        bool bReplied = false;
        int nPlayerRequests = 0;
        for (const Bytes& d : sink.Take(2)) {
            if (IsServerInfoRequest(d)) {
                at.push_back(now);
                sink.Reply(
                    FakeQuakeServer::BuildReply(sink.Address(), "walked", "e1m1", nTold, 16));
                bReplied = true;
            } else if (IsPlayerRequest(d)) {
                ++nPlayerRequests;
                asked.push_back(d[5]);
                at.push_back(now);
                if (answers.count(d[5])) {
                    sink.Reply(FakeDetailsServer::PlayerReply(d[5], players[d[5]]));
                    bReplied = true;
                }
            }
        }
        nMostAtOnce = std::max(nMostAtOnce, nPlayerRequests);
        return bReplied;
    }
};

std::vector<FakeDetailsServer::Player> Named(int n) {
    std::vector<FakeDetailsServer::Player> players;
    for (int i = 0; i < n; ++i) {
        FakeDetailsServer::Player p;
        p.name = "p" + std::to_string(i);
        p.frags = i;
        p.connectSeconds = 10 * i;
        p.shirt = i % 16;
        p.pants = 3;
        players.push_back(p);
    }
    return players;
}

class ProbeRunWalk : public ::testing::Test {
protected:
    void Process(CProbeRun& run) { run.Process(Ready{}, clock.Now()); }

    // Serves every server and moves the clock to the run's next due time
    // whenever nothing is left to answer, until the run ends.
    void Drive(CProbeRun& run, std::vector<PlayedServer*> servers, int nMaxTurns = 3000) {
        Process(run);
        for (int turn = 0; turn < nMaxTurns && !run.Finished(); ++turn) {
            bool bReplied = false;
            for (PlayedServer* s : servers)
                bReplied = s->Serve(clock.Now()) || bReplied;
            if (bReplied)
                AwaitReply(run);
            else if (run.NextDue() > clock.Now() && run.NextDue() != kNeverDue)
                clock.Set(run.NextDue());
            Process(run);
        }
    }

    CManualPacedClock clock;
};
} // namespace

TEST_F(ProbeRunWalk, PlayersAreAskedOneAtATimeAtTwentyASecondAtMost) {
    // Thirty players: more than one second of the pace holds.
    PlayedServer server(TestHost(1));
    ASSERT_TRUE(server.sink.Ok());
    server.nTold = 30;
    server.players = Named(30);
    for (int i = 0; i < 30; ++i)
        server.answers.insert(i);
    auto info = Record(server.sink.Address(), server.sink.Port());
    info->m_family = ProtocolFamily::NetQuake;
    CProbeRun run(QueryOnly(), clock);
    run.Add(info.get());
    const TimePoint t0 = clock.Now();
    Drive(run, {&server});
    ASSERT_TRUE(run.Finished());
    ASSERT_EQ(server.asked.size(), 30u);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(server.asked[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(server.nMostAtOnce, 1) << "one request out at a time";
    // The server-information request counts in the walk's pace: 50 ms
    // apart, never more than twenty within 1.1 s.
    ASSERT_EQ(server.at.size(), 31u);
    EXPECT_EQ(server.at[0], t0);
    for (std::size_t i = 1; i < server.at.size(); ++i)
        EXPECT_GE(server.at[i] - server.at[i - 1], 50ms) << i;
    for (std::size_t i = 20; i < server.at.size(); ++i)
        EXPECT_GE(server.at[i] - server.at[i - 20], 1100ms) << i;
    // And no slower: the pace is the only wait where each reply comes at once.
    EXPECT_EQ(server.at.back(), t0 + 1600ms);
    EXPECT_EQ(clock.Now(), t0 + 1600ms) << "done with the last reply";
    EXPECT_EQ(info->m_strHostName, "walked");
    EXPECT_EQ(info->m_nPlayers, 30);
    ASSERT_EQ(info->m_players.size(), 30u);
    const ServerPlayer& p = info->m_players[7];
    EXPECT_EQ(p.name, "p7");
    EXPECT_EQ(p.nFrags, 7);
    EXPECT_EQ(p.nSeconds, 70);
    EXPECT_EQ(p.nShirt, 7);
    EXPECT_EQ(p.nPants, 3);
    EXPECT_FALSE(p.bBot);
}

TEST_F(ProbeRunWalk, UnansweredRequestsPassOnOrEndTheWalk) {
    struct Case {
        const char* what;
        int nTold;
        int nHas; // players the server has, numbers 0.. on
        std::set<int> answers;
        std::size_t nAsked;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"all answer", 3, 3, {0, 1, 2}, 3, {"p0", "p1", "p2"}},
        {"one lost passes on", 4, 4, {0, 2, 3}, 4, {"p0", "p2", "p3"}},
        {"silent from the third on", 6, 6, {0, 1}, 4, {"p0", "p1"}},
        {"silent at once", 5, 5, {}, 2, {}},
        {"a count far above the players", 255, 2, {0, 1}, 4, {"p0", "p1"}},
        {"more than are kept", 100, 100, {}, 64, {}}, // answers filled below
        {"no players: no walk", 0, 0, {}, 0, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayedServer server(TestHost(++n));
        ASSERT_TRUE(server.sink.Ok());
        server.nTold = c.nTold;
        server.players = Named(c.nHas);
        server.answers = c.answers;
        std::vector<std::string> kept = c.kept;
        if (c.nTold == 100)
            for (int i = 0; i < 100; ++i) {
                server.answers.insert(i);
                if (i < 64)
                    kept.push_back("p" + std::to_string(i));
            }
        auto info = Record(server.sink.Address(), server.sink.Port());
        info->m_players.resize(2); // what an earlier probe found goes
        CProbeRun run(QueryOnly(), clock);
        run.Add(info.get());
        const TimePoint t0 = clock.Now();
        Drive(run, {&server});
        ASSERT_TRUE(run.Finished());
        EXPECT_EQ(server.asked.size(), c.nAsked);
        EXPECT_EQ(server.nMostAtOnce, c.nAsked ? 1 : 0);
        EXPECT_EQ(info->m_nPlayers, c.nTold);
        EXPECT_FALSE(info->m_bNoResponse);
        std::vector<std::string> names;
        for (const ServerPlayer& p : info->m_players)
            names.push_back(p.name);
        EXPECT_EQ(names, kept);
        if (c.answers.empty() && c.nTold == 5) {
            // The pace's 50 ms, then two short waits, not the query's.
            EXPECT_EQ(clock.Now() - t0, 50ms + 2 * CPlayerWalk::kMinWait);
        }
    }
}

TEST_F(ProbeRunWalk, HostileNamesAndWrongNumbersAreBounded) {
    PlayedServer server(TestHost(1));
    ASSERT_TRUE(server.sink.Ok());
    server.nTold = 3;
    server.players = Named(3);
    server.players[0].name = std::string("\x01\x7F$(rm -rf);`x`\"\\") + std::string(60, '\xE1');
    server.answers = {0, 2};
    CProbeRun run(QueryOnly(), clock);
    auto info = Record(server.sink.Address(), server.sink.Port());
    run.Add(info.get());
    Process(run);
    // Player 1 is answered with player 2's reply: not an answer to what was
    // asked, and the walk passes on after the wait.
    bool bWrongSent = false;
    for (int turn = 0; turn < 3000 && !run.Finished(); ++turn) {
        bool bReplied = server.Serve(clock.Now());
        if (!bWrongSent && !server.asked.empty() && server.asked.back() == 1) {
            server.sink.Reply(FakeDetailsServer::PlayerReply(2, server.players[2]));
            bWrongSent = bReplied = true;
        }
        if (bReplied)
            AwaitReply(run);
        else if (run.NextDue() > clock.Now())
            clock.Set(run.NextDue());
        Process(run);
    }
    ASSERT_TRUE(run.Finished());
    EXPECT_EQ(server.asked, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(info->m_players.size(), 2u);
    const std::string& name = info->m_players[0].name;
    EXPECT_LE(name.size(), 32u);
    EXPECT_EQ(name, server.players[0].name.substr(0, name.size())) << "raw bytes, only cut";
    EXPECT_EQ(info->m_players[1].name, "p2");
}

TEST_F(ProbeRunWalk, StopEndsAWalkAndKeepsThePlayersFound) {
    PlayedServer server(TestHost(1));
    ASSERT_TRUE(server.sink.Ok());
    server.nTold = 6;
    server.players = Named(6);
    server.answers = {0, 1, 2, 3, 4, 5};
    auto info = Record(server.sink.Address(), server.sink.Port());
    CProbeRun run(QueryOnly(), clock);
    run.Add(info.get());
    Process(run);
    for (int turn = 0; turn < 3000 && server.asked.size() < 3; ++turn) {
        if (server.Serve(clock.Now()))
            AwaitReply(run);
        else if (run.NextDue() > clock.Now())
            clock.Set(run.NextDue());
        Process(run);
    }
    ASSERT_EQ(server.asked.size(), 3u);
    AwaitReply(run);
    Process(run); // the third reply is in
    run.Stop();
    EXPECT_TRUE(run.Finished());
    EXPECT_TRUE(run.TakeCompleted().empty()) << "a stopped server is not reported";
    clock.Advance(1h);
    Process(run);
    EXPECT_TRUE(server.sink.Take(50).empty()) << "nothing is sent after a stop";
    EXPECT_EQ(info->m_nPlayers, 6);
    EXPECT_EQ(info->m_players.size(), 3u);
}

TEST_F(ProbeRunWalk, ManyServersWalkAtOnceAndEachTakesTokens) {
    // Eight servers of four players, two places and 100 packets a second:
    // the walks overlap; the send rate spaces the queries and the walk's
    // own budget, half of it, spaces the player requests.
    constexpr int kServers = 8;
    std::vector<std::unique_ptr<PlayedServer>> servers;
    std::vector<std::unique_ptr<CServerInfo>> records;
    ProbeOptions options = QueryOnly();
    options.nMaxInFlight = 2;
    options.nSendRate = 100;
    CProbeRun run(options, clock);
    std::vector<PlayedServer*> played;
    for (int i = 0; i < kServers; ++i) {
        servers.push_back(std::make_unique<PlayedServer>(TestHost(i + 1)));
        ASSERT_TRUE(servers.back()->sink.Ok());
        servers.back()->nTold = 4;
        servers.back()->players = Named(4);
        servers.back()->answers = {0, 1, 2, 3};
        records.push_back(Record(servers.back()->sink.Address(), servers.back()->sink.Port()));
        records.back()->m_family = ProtocolFamily::NetQuake;
        run.Add(records.back().get());
        played.push_back(servers.back().get());
    }
    const TimePoint t0 = clock.Now();
    Drive(run, played);
    ASSERT_TRUE(run.Finished());
    std::vector<TimePoint> walks;
    for (const auto& s : servers) {
        EXPECT_EQ(s->asked, (std::vector<int>{0, 1, 2, 3}));
        ASSERT_EQ(s->at.size(), 5u);
        walks.insert(walks.end(), s->at.begin() + 1, s->at.end());
    }
    for (const auto& r : records)
        EXPECT_EQ(r->m_players.size(), 4u);
    // The walk's budget of 50 a second holds one token: player requests of
    // all the walks 20 ms apart.
    std::sort(walks.begin(), walks.end());
    for (std::size_t i = 1; i < walks.size(); ++i)
        EXPECT_GE(walks[i] - walks[i - 1], 20ms - 1ns) << i;
    // 32 player requests at 50 a second: 620 ms at the least.
    EXPECT_GE(walks.back() - walks.front(), 620ms);
    // The places go on while walks run: far sooner than eight walks in a row.
    EXPECT_LT(clock.Now() - t0, 8 * 200ms);
}

// A player request waits three of the server's round trips, at least 100 ms
// and at most the query's wait: a slow link's replies come late, and one
// round trip would miss them. The link's delay is real time, for the round
// trip is read off the kernel's stamps; every wait of the walk is on the
// test's clock.
struct WalkWaitCase {
    const char* what;
    int nLinkMs;      // the server-information reply's round trip
    int nQueryWaitMs; // QueryResp
    int nReplyAtMs;   // player 0's reply, after its request
    bool bTaken;
};

// A player request waits three round trips of the server's answer, at least
// the walk's least wait and at most the query's one wait.
TEST(PlayerWalkWait, ThreeRoundTripsWithinItsBounds) {
    const WalkWaitCase cases[] = {
        {"a fast link waits 100 ms", 0, 400, 90, true},
        {"a reply at 120 ms over an 80 ms link", 80, 400, 120, true},
        {"near three round trips of an 80 ms link", 80, 400, 230, true},
        {"three round trips of an 80 ms link end the wait", 80, 400, 250, false},
        {"the query's wait bounds three slow round trips", 200, 400, 390, true},
        {"and past it the reply is late", 200, 400, 410, false},
        {"the query's wait bounds the least wait too", 0, 80, 90, false},
    };
    for (const WalkWaitCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto wait = CPlayerWalk::WaitFor(std::chrono::milliseconds(c.nLinkMs),
                                               std::chrono::milliseconds(c.nQueryWaitMs));
        EXPECT_EQ(std::chrono::milliseconds(c.nReplyAtMs) <= wait, c.bTaken);
    }
}

// The run gives the walk the wait of the answer it measured: on loopback
// the least wait, within the query's; the arithmetic of slower links is the
// table above, since only real time moves a kernel's receive stamps.
TEST_F(ProbeRunWalk, APlayerRequestWaitsThreeRoundTripsWithinItsBounds) {
    const WalkWaitCase cases[] = {
        {"a fast link waits 100 ms", 0, 400, 90, true},
        {"the query's wait bounds the least wait too", 0, 80, 90, false},
    };
    int n = 0;
    for (const WalkWaitCase& c : cases) {
        SCOPED_TRACE(c.what);
        CSink sink(TestHost(++n));
        ASSERT_TRUE(sink.Ok());
        const std::vector<FakeDetailsServer::Player> players = Named(2);
        auto info = Record(sink.Address(), sink.Port());
        info->m_family = ProtocolFamily::NetQuake;
        ProbeOptions options = QueryOnly();
        options.nQueryWaitMs = c.nQueryWaitMs;
        CProbeRun run(options, clock);
        run.Add(info.get());
        Process(run);
        const std::vector<Bytes> asked = sink.Take(1000);
        ASSERT_EQ(asked.size(), 1u);
        ASSERT_TRUE(IsServerInfoRequest(asked[0]));
        sink.Reply(FakeQuakeServer::BuildReply(sink.Address(), "walked", "e1m1", 2, 16));
        AwaitReply(run);
        Process(run);

        // Player 0's request goes when the pace lets it.
        TimePoint sent0{};
        for (int turn = 0; turn < 100 && sent0 == TimePoint{}; ++turn) {
            if (run.NextDue() > clock.Now() && run.NextDue() != kNeverDue)
                clock.Set(run.NextDue());
            Process(run);
            for (const Bytes& d : sink.Take(20))
                if (IsPlayerRequest(d) && d[5] == 0)
                    sent0 = clock.Now();
        }
        ASSERT_NE(sent0, TimePoint{});
        // Time runs to the reply, the run called whenever it is due before.
        const TimePoint replyAt = sent0 + std::chrono::milliseconds(c.nReplyAtMs);
        for (int turn = 0; turn < 100 && clock.Now() < replyAt; ++turn) {
            clock.Set(std::min(run.NextDue(), replyAt));
            Process(run);
        }
        sink.Reply(FakeDetailsServer::PlayerReply(0, players[0]));
        AwaitReply(run);
        Process(run);
        // Player 1 is answered at once, whenever it is asked.
        for (int turn = 0; turn < 100 && !run.Finished(); ++turn) {
            bool bReplied = false;
            for (const Bytes& d : sink.Take(5))
                if (IsPlayerRequest(d) && d[5] == 1) {
                    sink.Reply(FakeDetailsServer::PlayerReply(1, players[1]));
                    bReplied = true;
                }
            if (bReplied)
                AwaitReply(run);
            else if (run.NextDue() > clock.Now() && run.NextDue() != kNeverDue)
                clock.Set(run.NextDue());
            Process(run);
        }
        ASSERT_TRUE(run.Finished());
        std::vector<std::string> names;
        for (const ServerPlayer& p : info->m_players)
            names.push_back(p.name);
        EXPECT_EQ(names, c.bTaken ? (std::vector<std::string>{"p0", "p1"})
                                  : (std::vector<std::string>{"p1"}));
    }
}
