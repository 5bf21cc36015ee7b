// What goes first when the send rate is short: the queries of every server
// in its place before any echo, and the NetQuake walk on a budget of its
// own, so neither the echoes nor the walks hold back a query.
#include "probe/ServerReply.h"
#include "tests/common/TestSupport.h"
#include "tests/probe/ProbeClockRig.h"
#include "tests/probe/ProbeRunSupport.h"
#include "tools/fixtures/FakeQuakeServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {
using namespace std::chrono_literals;
using probetest::AwaitReply;
using probetest::Bytes;
using probetest::CSink;
using probetest::Record;

bool IsRequest(const Bytes& d) {
    return d.size() == kServerInfoRequestSize &&
           std::equal(d.begin(), d.end(), std::begin(kServerInfoRequest));
}

bool IsWalkRequest(const Bytes& d) {
    return d.size() == 6 && d[0] == 0x80 && d[4] == 3;
}

// 200 packets a second: the bucket holds four tokens.
ProbeOptions Short(bool bPing) {
    ProbeOptions o;
    o.bPing = bPing;
    o.nPings = 4;
    o.nPingWaitMs = 200;
    o.nQueryWaitMs = 200;
    o.nSendRate = 200;
    return o;
}

struct Servers {
    std::vector<std::unique_ptr<CSink>> sinks;
    std::vector<std::unique_ptr<CServerInfo>> records;

    bool Make(int n, CProbeRun& run) {
        for (int i = 0; i < n; ++i) {
            sinks.push_back(std::make_unique<CSink>(TestHost(i + 1)));
            if (!sinks.back()->Ok())
                return false;
            records.push_back(Record(sinks.back()->Address(), sinks.back()->Port()));
            records.back()->m_family = ProtocolFamily::NetQuake;
            run.Add(records.back().get());
        }
        return true;
    }
};
} // namespace

TEST(ProbeRunSendOrder, TheQueriesOfEveryPlacedServerGoBeforeAnyEcho) {
    CManualPacedClock clock;
    {
        // Whether this machine grants an echo socket at all.
        CSink probe(TestHost(250));
        ASSERT_TRUE(probe.Ok());
        auto info = Record(probe.Address(), probe.Port());
        ProbeOptions echoOnly = Short(true);
        echoOnly.bQuery = false;
        CManualPacedClock echoClock;
        CProbeRun echoes(echoOnly, echoClock);
        echoes.Add(info.get());
        echoes.Process(Ready{}, echoClock.Now());
        if (echoes.Finished())
            GTEST_SKIP() << "no echo socket could be opened";
    }
    CProbeRun run(Short(true), clock);
    Servers servers;
    ASSERT_TRUE(servers.Make(4, run));
    // Four tokens and four servers with four echoes each: the four queries
    // take them all, the first server's echoes wait.
    run.Process(Ready{}, clock.Now());
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const std::vector<Bytes> got = servers.sinks[i]->Take(1000);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_TRUE(IsRequest(got[0]));
    }
    EXPECT_EQ(run.NextDue(), clock.Now() + 5ms) << "the next token, for the echoes";
}

TEST(ProbeRunSendOrder, TheWalkSendsWhileTheQueriesHaveSpentTheTokens) {
    // 50 packets a second: one token, whole every 20 ms. The walk's first
    // request may go 50 ms after the query; by then the queries have spent
    // every token.
    CManualPacedClock clock;
    ProbeOptions options = Short(false);
    options.nSendRate = 50;
    CProbeRun run(options, clock);
    Servers servers;
    ASSERT_TRUE(servers.Make(5, run));
    const TimePoint t0 = clock.Now();
    const auto asked = [&] {
        std::vector<std::size_t> who;
        for (std::size_t i = 0; i < servers.sinks.size(); ++i)
            for (const Bytes& d : servers.sinks[i]->Take(i == 0 ? 200 : 10))
                who.push_back(IsWalkRequest(d) ? 100 + i : i);
        return who;
    };
    run.Process(Ready{}, t0);
    ASSERT_EQ(asked(), (std::vector<std::size_t>{0}));
    CSink& first = *servers.sinks[0];
    first.Reply(fixtures::FakeQuakeServer::BuildReply(first.Address(), "walked", "e1m1", 2, 8));
    AwaitReply(run);
    run.Process(Ready{}, t0);
    for (const auto& [at, who] :
         std::vector<std::pair<std::chrono::milliseconds, std::size_t>>{{20ms, 1}, {40ms, 2}}) {
        clock.Set(t0 + at);
        run.Process(Ready{}, clock.Now());
        EXPECT_EQ(asked(), (std::vector<std::size_t>{who})) << at.count();
    }
    // Half a token for the queries; the walk's budget has its own.
    clock.Set(t0 + 50ms);
    run.Process(Ready{}, clock.Now());
    EXPECT_EQ(asked(), (std::vector<std::size_t>{100}));
    run.Stop();
}
