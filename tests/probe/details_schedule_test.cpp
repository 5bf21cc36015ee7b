// The details' requests on the test's clock: when each request leaves,
// exactly, and over a minute of that clock what a server receives. A server
// that answered getinfo gets at most one request a second and twelve within
// thirty seconds, counting the engine's queries to it; a NetQuake server is
// walked one request at a time, never more than twenty in a second. Replies
// still travel over real loopback sockets.
#include "platform/os/PollWait.h"
#include "probe/QueryPace.h"
#include "tests/common/TestSupport.h"
#include "tests/probe/DetailsSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {
using namespace detailstest;
using fixtures::FakeDetailsServer;
using Kind = FakeDetailsServer::Kind;
using Duration = TimePoint::duration;
using std::chrono::milliseconds;
using std::chrono::seconds;

struct Simulation {
    CManualPacedClock clock;
    TimePoint start = clock.Now();
    // The test clock's time of every request the server saw, the engine's
    // queries among them when asked.
    std::vector<TimePoint> sent;
    std::vector<Kind> kinds;

    std::vector<long long> OffsetsMs(std::size_t n) const {
        std::vector<long long> offsets;
        for (std::size_t i = 0; i < std::min(n, sent.size()); ++i)
            offsets.push_back(std::chrono::duration_cast<milliseconds>(sent[i] - start).count());
        return offsets;
    }
};

// Drives the run for span of the test's clock, as a driver would: Process
// with what became ready, then the clock moves to the run's next due time.
// After each Process it waits (real time, bounded) until the server has seen
// every request sent, so each is stamped with the time it left at. bReplies:
// the server answers everything, so a reply is worth waiting for in real
// time; it is taken at the same time on the test's clock.
void Simulate(CDetailsRun& run, FakeDetailsServer& server, Simulation& sim, Duration span,
              bool bReplies, Duration engineEvery = Duration::zero()) {
    const TimePoint end = sim.clock.Now() + span;
    const ServerAddress addr = run.Details().server.m_addr;
    TimePoint nextEngine = sim.clock.Now();
    std::size_t seen = 0;
    Ready ready;
    while (sim.clock.Now() < end) {
        const TimePoint now = sim.clock.Now();
        if (engineEvery > Duration::zero() && now >= nextEngine &&
            sim.clock.Pace().NextAllowed(addr, now) <= now) {
            // The engine's probe of the same server, as a Refresh sends it.
            sim.clock.Pace().NoteSent(addr, now);
            sim.sent.push_back(now);
            sim.kinds.push_back(Kind::Other);
            nextEngine = now + engineEvery;
        }
        run.Process(ready, now);
        ready = Ready{};
        const std::vector<FakeDetailsServer::Request> requests =
            server.WaitForRequests(static_cast<std::size_t>(run.RequestsSent()));
        ASSERT_EQ(requests.size(), static_cast<std::size_t>(run.RequestsSent()));
        for (; seen < requests.size(); ++seen) {
            sim.sent.push_back(now);
            sim.kinds.push_back(requests[seen].kind);
        }
        if (run.AwaitingReply() && bReplies && PollWaits(run.Fds(), 1000, ready) > 0)
            continue;
        TimePoint next = std::min(run.NextDue(), end);
        if (engineEvery > Duration::zero())
            next = std::min(next, std::max(nextEngine, sim.clock.Pace().NextAllowed(addr, now)));
        // A run due again at once after Process would spin its driver.
        ASSERT_GT(next, now);
        sim.clock.Set(next);
    }
}

// The most sends within any span shorter than the window.
std::size_t MostWithin(const std::vector<TimePoint>& times, Duration window) {
    std::size_t most = 0;
    for (std::size_t i = 0, j = 0; j < times.size(); ++j) {
        while (times[j] - times[i] >= window)
            ++i;
        most = std::max(most, j - i + 1);
    }
    return most;
}

// A second with both its ends counted, as a server counting what came in
// one second may.
const Duration kClosedSecond = seconds(1) + Duration(1);

Duration SmallestGap(const std::vector<TimePoint>& times) {
    Duration gap = Duration::max();
    for (std::size_t i = 1; i < times.size(); ++i)
        gap = std::min(gap, times[i] - times[i - 1]);
    return gap;
}

class DetailsScheduleTest : public ::testing::Test {
protected:
};

TEST_F(DetailsScheduleTest, EachRequestLeavesWhenItIsDue) {
    struct Case {
        const char* name;
        bool bStatus;
        bool bSilent;
        int players;
        int rules;
        int refreshMs;
        Duration span;
        std::vector<long long> offsetsMs; // the first sends, from the run's start
        int rounds;                       // rounds done within the span
    };
    const Case cases[] = {
        {"walk: server information, each player, each rule, the end; again after five seconds",
         false,
         false,
         2,
         2,
         5000,
         seconds(6),
         {0, 50, 100, 150, 200, 250, 5000, 5050, 5100, 5150, 5200, 5250},
         2},
        {"walk of a silent server: each request waits out its wait; an unanswered rule ends it",
         false,
         true,
         2,
         2,
         5000,
         seconds(6),
         {0, 800, 1600, 2400, 5000, 5800},
         1},
        {"walk of 30 players: twenty in 950 ms, the twenty-first 1.1 s after the first",
         false,
         false,
         30,
         0,
         0,
         seconds(2),
         {0,   50,  100, 150, 200, 250, 300, 350, 400, 450,  500,
          550, 600, 650, 700, 750, 800, 850, 900, 950, 1100, 1150},
         1},
        {"status: one request a round, rounds five seconds apart",
         true,
         false,
         3,
         3,
         5000,
         seconds(11),
         {0, 5000, 10000},
         3},
        {"status as fast as allowed: 1.1 s apart, twelve in a little over thirty seconds",
         true,
         false,
         3,
         3,
         0,
         seconds(32),
         {0, 1100, 2200, 3300, 4400, 5500, 6600, 7700, 8800, 9900, 11000, 12100, 31000},
         13},
        {"status of a silent server: three waits each",
         true,
         true,
         3,
         3,
         0,
         seconds(6),
         {0, 2400, 4800},
         2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string address = "127.0.71." + std::to_string(70 + ++n);
        FakeDetailsServer server(address);
        ASSERT_TRUE(server.Ok());
        server.SetPlayers(Players(c.players));
        server.SetRules(Rules(c.rules), FakeDetailsServer::RuleEnd::NoName);
        server.SetStatus(c.bStatus);
        server.SetSilent(c.bSilent);
        Simulation sim;
        DetailsOptions options;
        options.nRequestWaitMs = 800;
        options.nRefreshMs = c.refreshMs;
        CDetailsRun run(Record(address, c.bStatus, c.players), options, sim.clock);
        Simulate(run, server, sim, c.span, !c.bSilent);
        EXPECT_EQ(sim.OffsetsMs(c.offsetsMs.size()), c.offsetsMs);
        EXPECT_EQ(run.RoundsDone(), c.rounds);
        EXPECT_LE(MostWithin(sim.sent, kClosedSecond), 20u);
    }
}

TEST_F(DetailsScheduleTest, AGetinfoServerGetsOneStatusARoundWithinItsPace) {
    struct Case {
        const char* name;
        int refreshMs;
        Duration engineEvery;
    };
    const Case cases[] = {
        {"rounds every five seconds", 5000, Duration::zero()},
        {"rounds as fast as allowed", 0, Duration::zero()},
        {"the engine probes it too", 0, milliseconds(1500)},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string address = TestHost(50 + ++n);
        FakeDetailsServer server(address);
        ASSERT_TRUE(server.Ok());
        server.SetPlayers(Players(4));
        server.SetStatus(true);
        Simulation sim;
        DetailsOptions options;
        options.nRefreshMs = c.refreshMs;
        CDetailsRun run(Record(address, true), options, sim.clock);
        Simulate(run, server, sim, seconds(60), true, c.engineEvery);

        std::size_t statuses = 0;
        for (const Kind kind : sim.kinds) {
            EXPECT_TRUE(kind == Kind::Status || kind == Kind::Other);
            statuses += kind == Kind::Status;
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
        CDetailsRun run(Record(address, false, 16), options, sim.clock);
        Simulate(run, server, sim, seconds(60), !c.bSilent);

        ASSERT_GT(sim.sent.size(), 20u);
        EXPECT_LE(MostWithin(sim.sent, kClosedSecond), 20u);
        // Silent: each request waits out its own wait before the next goes.
        EXPECT_GE(SmallestGap(sim.sent), c.bSilent ? milliseconds(800) : milliseconds(50));
        // Server-information requests keep the query pace.
        std::vector<TimePoint> infos;
        for (std::size_t i = 0; i < sim.sent.size(); ++i)
            if (sim.kinds[i] == Kind::ServerInfo)
                infos.push_back(sim.sent[i]);
        EXPECT_GE(SmallestGap(infos), seconds(1));
        EXPECT_LE(MostWithin(infos, seconds(30)), 12u);
        if (!c.bSilent) {
            // 1 + 16 + 41 requests a round at twenty in 1.1 s.
            EXPECT_GE(run.RoundsDone(), 15);
            EXPECT_EQ(run.Details().players.size(), 16u);
            EXPECT_EQ(run.Details().rules.size(), 40u);
        } else {
            EXPECT_TRUE(run.Details().bSilent);
        }
    }
}

TEST_F(DetailsScheduleTest, AFinishedOrStoppedRunWaitsOnNothing) {
    FakeDetailsServer server("127.0.71.81");
    ASSERT_TRUE(server.Ok());
    server.SetPlayers(Players(1));
    server.SetStatus(true);
    for (const bool bStop : {false, true}) {
        SCOPED_TRACE(bStop ? "stopped in its first round" : "after its one round");
        Simulation sim;
        DetailsOptions options;
        options.nRounds = 1;
        CDetailsRun run(Record("127.0.71.81", true), options, sim.clock);
        EXPECT_EQ(run.NextDue(), sim.start);
        ASSERT_EQ(run.Fds().size(), 1u);
        EXPECT_FALSE(run.Fds()[0].bWrite);
        if (bStop) {
            run.Process(Ready{}, sim.clock.Now());
            ASSERT_TRUE(run.AwaitingReply());
            run.Stop();
        } else {
            Simulate(run, server, sim, seconds(10), true);
            EXPECT_EQ(run.RoundsDone(), 1);
            EXPECT_EQ(run.Details().players.size(), 1u);
        }
        EXPECT_TRUE(run.Finished());
        EXPECT_TRUE(run.Fds().empty());
        EXPECT_EQ(run.NextDue(), kNeverDue);
        const long sent = run.RequestsSent();
        sim.clock.Advance(seconds(30));
        run.Process(Ready{}, sim.clock.Now());
        EXPECT_EQ(run.RequestsSent(), sent);
    }
}

} // namespace
