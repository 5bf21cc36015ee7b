// The details' requests over a minute of simulated time: a server that
// answered getinfo gets at most one request a second and twelve within
// thirty seconds, counting the engine's queries to it; a NetQuake server is
// walked one request at a time, at most twenty a second. The run's clock is
// the test's; replies still travel over real loopback sockets.
#include "platform/os/PollWait.h"
#include "probe/QueryPace.h"
#include "tests/common/TestSupport.h"
#include "tests/probe/DetailsSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {
using namespace detailstest;
using fixtures::FakeDetailsServer;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

struct Simulation {
    Clock::time_point now = Clock::now();
    // Simulated send times of every request the server saw, the engine's
    // queries among them when asked.
    std::vector<Clock::time_point> sent;
    std::vector<FakeDetailsServer::Kind> kinds;
};

// Drives the run for span of simulated time. After each slice it waits
// (real time, bounded) until the server has seen every request sent, so each
// is stamped with the simulated time it left at. bReplies: the server
// answers everything, so a reply is worth waiting for in real time.
void Simulate(CDetailsRun& run, FakeDetailsServer& server, Simulation& sim, Clock::duration span,
              bool bReplies, Clock::duration engineEvery = Clock::duration::zero()) {
    const Clock::time_point end = sim.now + span;
    const ServerAddress addr = run.Details().server.m_addr;
    Clock::time_point nextEngine = sim.now;
    std::size_t seen = 0;
    while (sim.now < end) {
        if (engineEvery > Clock::duration::zero() && sim.now >= nextEngine &&
            QueryPace::NextAllowed(addr, sim.now) <= sim.now) {
            // The engine's probe of the same server, as a Refresh sends it.
            QueryPace::NoteSent(addr, sim.now);
            sim.sent.push_back(sim.now);
            sim.kinds.push_back(FakeDetailsServer::Kind::Other);
            nextEngine = sim.now + engineEvery;
        }
        run.Process();
        const auto wait = Clock::now() + seconds(2);
        while (server.Requests().size() < static_cast<std::size_t>(run.RequestsSent()) &&
               Clock::now() < wait)
            std::this_thread::sleep_for(milliseconds(1));
        const std::vector<FakeDetailsServer::Request> requests = server.Requests();
        ASSERT_EQ(requests.size(), static_cast<std::size_t>(run.RequestsSent()));
        for (; seen < requests.size(); ++seen) {
            sim.sent.push_back(sim.now);
            sim.kinds.push_back(requests[seen].kind);
        }
        if (run.AwaitingReply() && bReplies) {
            PollItem item;
            item.fd = run.Handle();
            if (PollReadable(&item, 1, 1000) > 0)
                continue; // the reply is taken at the same simulated time
        }
        Clock::time_point next = std::min(run.NextDue(), end);
        if (engineEvery > Clock::duration::zero())
            next = std::min(next, std::max(nextEngine, QueryPace::NextAllowed(addr, sim.now)));
        sim.now = std::max(next, sim.now + milliseconds(1));
    }
}

// The most sends within any window of the given length.
std::size_t MostWithin(const std::vector<Clock::time_point>& times, Clock::duration window) {
    std::size_t most = 0;
    for (std::size_t i = 0, j = 0; j < times.size(); ++j) {
        while (times[j] - times[i] >= window)
            ++i;
        most = std::max(most, j - i + 1);
    }
    return most;
}

Clock::duration SmallestGap(const std::vector<Clock::time_point>& times) {
    Clock::duration gap = Clock::duration::max();
    for (std::size_t i = 1; i < times.size(); ++i)
        gap = std::min(gap, times[i] - times[i - 1]);
    return gap;
}

class DetailsScheduleTest : public ::testing::Test {
protected:
    void SetUp() override { QueryPace::Clear(); }
    void TearDown() override { QueryPace::Clear(); }
};

TEST_F(DetailsScheduleTest, AGetinfoServerGetsOneStatusARoundWithinItsPace) {
    struct Case {
        const char* name;
        int refreshMs;
        Clock::duration engineEvery;
    };
    const Case cases[] = {
        {"rounds every five seconds", 5000, Clock::duration::zero()},
        {"rounds as fast as allowed", 0, Clock::duration::zero()},
        {"the engine probes it too", 0, milliseconds(1500)},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QueryPace::Clear();
        const std::string address = TestHost(50 + ++n);
        FakeDetailsServer server(address);
        ASSERT_TRUE(server.Ok());
        server.SetPlayers(Players(4));
        server.SetStatus(true);
        Simulation sim;
        DetailsOptions options;
        options.nRefreshMs = c.refreshMs;
        CDetailsRun run(Record(address, true), options, [&sim] { return sim.now; });
        Simulate(run, server, sim, seconds(60), true, c.engineEvery);

        std::size_t statuses = 0;
        for (const FakeDetailsServer::Kind kind : sim.kinds) {
            EXPECT_TRUE(kind == FakeDetailsServer::Kind::Status ||
                        kind == FakeDetailsServer::Kind::Other);
            statuses += kind == FakeDetailsServer::Kind::Status;
        }
        EXPECT_EQ(static_cast<int>(statuses), run.RoundsDone());
        EXPECT_GE(SmallestGap(sim.sent), seconds(1));
        EXPECT_LE(MostWithin(sim.sent, seconds(30)), 12u);
        if (c.refreshMs == 5000)
            EXPECT_EQ(statuses, 12u); // 0 s, 5 s, ... 55 s
        else
            EXPECT_EQ(sim.sent.size(), 24u); // the pace's whole budget, twice
        EXPECT_EQ(run.Details().players.size(), 4u);
    }
}

TEST_F(DetailsScheduleTest, ANetQuakeServerIsWalkedOneRequestAtATime) {
    struct Case {
        const char* name;
        bool bSilent;
    };
    for (const Case c : {Case{"answering", false}, Case{"silent", true}}) {
        SCOPED_TRACE(c.name);
        QueryPace::Clear();
        const std::string address = TestHost(c.bSilent ? 61 : 62);
        FakeDetailsServer server(address);
        ASSERT_TRUE(server.Ok());
        server.SetPlayers(Players(16));
        server.SetRules(Rules(40), FakeDetailsServer::RuleEnd::NoName);
        server.SetSilent(c.bSilent);
        Simulation sim;
        DetailsOptions options;
        options.nRequestWaitMs = 800;
        options.nRefreshMs = 0;
        CDetailsRun run(Record(address, false, 16), options, [&sim] { return sim.now; });
        Simulate(run, server, sim, seconds(60), !c.bSilent);

        ASSERT_GT(sim.sent.size(), 20u);
        EXPECT_LE(MostWithin(sim.sent, seconds(1)), 20u);
        // Silent: each request waits out its own wait before the next goes.
        EXPECT_GE(SmallestGap(sim.sent), c.bSilent ? milliseconds(800) : milliseconds(50));
        // Server-information requests keep the query pace.
        std::vector<Clock::time_point> infos;
        for (std::size_t i = 0; i < sim.sent.size(); ++i)
            if (sim.kinds[i] == FakeDetailsServer::Kind::ServerInfo)
                infos.push_back(sim.sent[i]);
        EXPECT_GE(SmallestGap(infos), seconds(1));
        EXPECT_LE(MostWithin(infos, seconds(30)), 12u);
        if (!c.bSilent) {
            // 1 + 16 + 41 requests a round at twenty a second.
            EXPECT_GE(run.RoundsDone(), 15);
            EXPECT_EQ(run.Details().players.size(), 16u);
            EXPECT_EQ(run.Details().rules.size(), 40u);
        } else {
            EXPECT_TRUE(run.Details().bSilent);
        }
    }
}

} // namespace
