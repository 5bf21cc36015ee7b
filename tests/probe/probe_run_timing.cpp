// The probe engine's timing rules on a clock the test moves, with real
// loopback sockets: deadlines judged by the kernel's receive stamp, the
// three waits of a query and what spends them, the send rate, the places of
// the cap, and Stop.
#include "probe/QwStatus.h"
#include "probe/ServerReply.h"
#include "tests/probe/ProbeClockRig.h"
#include "tests/probe/ProbeRunSupport.h"
#include "tools/fixtures/FakeQuakeServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
using namespace std::chrono_literals;
using fixtures::FakeQuakeServer;
using probetest::AwaitReply;
using probetest::Bytes;
using probetest::CSink;
using probetest::kEarlierPing;
using probetest::kEarlierTimeouts;
using probetest::Record;
using probetest::Unanswered;

constexpr auto kWait = 100ms; // three of them for a query

ProbeOptions QueryOnly() {
    ProbeOptions o;
    o.bPing = false;
    o.nQueryWaitMs = static_cast<int>(kWait.count());
    o.nSendRate = 100000; // out of the way unless a test is about it
    return o;
}

std::unique_ptr<CServerInfo> RecordOf(const CSink& sink) {
    return Record(sink.Address(), sink.Port());
}

// An empty server's reply: no player walk follows it.
Bytes ReplyFrom(const CSink& sink, const std::string& host) {
    return FakeQuakeServer::BuildReply(sink.Address(), host, "e1m1", 0, 8);
}

bool IsRequest(const Bytes& d) {
    return d.size() == kServerInfoRequestSize &&
           std::equal(d.begin(), d.end(), std::begin(kServerInfoRequest));
}

bool IsQwStatus(const Bytes& d) {
    return d == Bytes(kQwStatusRequest, kQwStatusRequest + kQwStatusRequestSize);
}

bool IsGetstatus(const Bytes& d) {
    static const Bytes kGetstatus = {0xFF, 0xFF, 0xFF, 0xFF, 'g', 'e', 't',
                                     's',  't',  'a',  't',  'u', 's'};
    return d.size() > kGetstatus.size() &&
           std::equal(kGetstatus.begin(), kGetstatus.end(), d.begin());
}

class ProbeRunTiming : public ::testing::Test {
protected:
    void Process(CProbeRun& run) { run.Process(Ready{}, clock.Now()); }
    CManualPacedClock clock;
};
} // namespace

TEST_F(ProbeRunTiming, AReplyCountsByItsReceiveStampAgainstItsDeadline) {
    struct Case {
        const char* what;
        bool bEcho;
        std::chrono::milliseconds readAt; // from the send, when Process reads it
        int nRealAgeMs;                   // how long it lies in the socket first
        bool bCounts;
    };
    const auto queryDeadline = 3 * kWait;
    const auto echoDeadline = kWait;
    const Case cases[] = {
        {"query, read at once", false, 0ms, 0, true},
        {"query, read in its third wait", false, 2 * kWait + 50ms, 0, true},
        // Stamped 250 ms before it is read: before the deadline, though read after it.
        {"query, stamped in time, read late", false, queryDeadline + 100ms, 250, true},
        {"query, stamped after the deadline", false, queryDeadline + 500ms, 0, false},
        {"echo, stamped in time, read late", true, echoDeadline + 100ms, 250, true},
        {"echo, stamped after the deadline", true, echoDeadline + 500ms, 0, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string address = "127.0.54." + std::to_string(++n);
        CSink sink(address);
        ASSERT_TRUE(sink.Ok());
        auto info = RecordOf(sink);
        ProbeOptions options = QueryOnly();
        if (c.bEcho) {
            // The kernel answers the echo on loopback; the query is not asked.
            options.bPing = true;
            options.bQuery = false;
            options.nPings = 1;
            options.nPingWaitMs = static_cast<int>(kWait.count());
        }
        CProbeRun run(options, clock);
        run.Add(info.get());
        const TimePoint sent = clock.Now();
        Process(run);
        if (c.bEcho && run.Finished()) {
            GTEST_SKIP() << "no echo socket could be opened";
        }
        if (!c.bEcho) {
            ASSERT_EQ(sink.Take(1000).size(), 3u);
            EXPECT_EQ(run.NextDue(), sent + queryDeadline);
            sink.Reply(ReplyFrom(sink, "on time"));
        } else {
            EXPECT_EQ(run.NextDue(), sent + echoDeadline);
        }
        AwaitReply(run);
        std::this_thread::sleep_for(std::chrono::milliseconds(c.nRealAgeMs));
        clock.Set(sent + c.readAt);
        Process(run);
        EXPECT_TRUE(run.Finished());
        if (c.bEcho) {
            EXPECT_EQ(info->m_nTimeouts, c.bCounts ? 0 : 1);
            EXPECT_EQ(info->m_nPing == 9999, !c.bCounts);
        } else {
            EXPECT_EQ(info->m_bNoResponse, c.bCounts ? 0 : 1);
            EXPECT_EQ(info->m_strHostName, c.bCounts ? "on time" : "");
        }
    }
}

TEST_F(ProbeRunTiming, WhatEndsOrSpendsTheQuerysThreeWaits) {
    struct Case {
        const char* what;
        int nBad;                     // datagrams from the server that are no reply
        bool bClosedPort;             // nothing listens: the kernel refuses the port
        std::chrono::nanoseconds end; // from the send; 0: at once
    };
    const Case cases[] = {
        {"silence: three waits", 0, false, 3 * kWait},
        {"one datagram that is no reply spends its wait", 1, false, 2 * kWait},
        {"two spend two", 2, false, kWait},
        {"three spend all three", 3, false, 0ns},
        {"a refused port ends the query at once", 0, true, 0ns},
    };
    const Bytes bad = {0x80, 0x00, 0x00, 0x09, 0x83, 'a', 0, 'h', 0};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string address = "127.0.55." + std::to_string(++n);
        auto sink = std::make_unique<CSink>(address);
        ASSERT_TRUE(sink->Ok());
        auto info = RecordOf(*sink);
        if (c.bClosedPort)
            sink.reset(); // its port is free now
        CProbeRun run(QueryOnly(), clock);
        run.Add(info.get());
        const TimePoint sent = clock.Now();
        Process(run);
        if (sink) {
            ASSERT_EQ(sink->Take(1000).size(), 3u);
            for (int i = 0; i < c.nBad; ++i)
                sink->Reply(bad);
        }
        if (c.nBad > 0 || c.bClosedPort) {
            AwaitReply(run);
            std::this_thread::sleep_for(20ms); // the rest of them too
            Process(run);
        }
        if (c.end == 0ns) {
            EXPECT_TRUE(run.Finished());
        } else {
            EXPECT_EQ(run.NextDue(), sent + c.end);
            clock.Set(sent + c.end - 1ns);
            Process(run);
            EXPECT_FALSE(run.Finished());
            clock.Set(sent + c.end);
            Process(run);
            EXPECT_TRUE(run.Finished());
        }
        EXPECT_TRUE(Unanswered(*info));
        clock.Advance(10s); // the next case's server has its own pace anyway
    }
}

TEST_F(ProbeRunTiming, TheSendRateAllowsABurstAndTakesTheOtherDatagramsOnCredit) {
    // The bucket holds 20 ms of the rate: 200 packets a second hold four
    // tokens. A server of unknown family takes one token and two on credit
    // for its three datagrams.
    constexpr int kServers = 12;
    std::vector<std::unique_ptr<CSink>> sinks;
    std::vector<std::unique_ptr<CServerInfo>> records;
    ProbeOptions options = QueryOnly();
    options.nSendRate = 200;
    CProbeRun run(options, clock);
    for (int i = 0; i < kServers; ++i) {
        // An address each: ports picked by the kernel may repeat under
        // address reuse.
        sinks.push_back(std::make_unique<CSink>("127.0.56." + std::to_string(i + 1)));
        ASSERT_TRUE(sinks.back()->Ok());
        records.push_back(RecordOf(*sinks.back()));
        run.Add(records.back().get());
    }
    const auto askedNow = [&] {
        std::vector<int> asked;
        for (int i = 0; i < kServers; ++i) {
            const std::vector<Bytes> got =
                sinks[static_cast<std::size_t>(i)]->Take(i == 0 ? 50 : 10);
            if (!got.empty()) {
                // One exchange: getstatus, the 12-byte request, status 183.
                EXPECT_TRUE(got.size() == 3u && IsGetstatus(got[0]) && IsRequest(got[1]) &&
                            IsQwStatus(got[2]))
                    << i;
                asked.push_back(i);
            }
        }
        return asked;
    };
    const TimePoint t0 = clock.Now();
    Process(run);
    // 4 -> 1 -> -2: two servers, then the third waits three tokens off.
    EXPECT_EQ(askedNow(), (std::vector<int>{0, 1}));
    EXPECT_EQ(run.NextDue(), t0 + 15ms);
    clock.Set(t0 + 15ms - 1ns);
    Process(run);
    EXPECT_TRUE(askedNow().empty());
    clock.Set(t0 + 15ms);
    Process(run);
    EXPECT_EQ(askedNow(), (std::vector<int>{2}));
    // A turn held up by the window for 30 ms keeps what it earned up to
    // the bucket's size: -2 + 6 is cut to 4, two servers again.
    clock.Set(t0 + 45ms);
    Process(run);
    EXPECT_EQ(askedNow(), (std::vector<int>{3, 4}));
    clock.Set(t0 + 50ms);
    Process(run);
    EXPECT_TRUE(askedNow().empty());
    // A long pause fills the bucket to its size, not beyond: two again.
    clock.Set(t0 + 10s);
    Process(run);
    EXPECT_EQ(askedNow(), (std::vector<int>{5, 6}));
}

TEST_F(ProbeRunTiming, APlaceThatOnlyWaitsGoesToTheNextServerAfterOneWait) {
    // Two places, four silent servers and one that answers.
    std::vector<std::unique_ptr<CSink>> sinks;
    std::vector<std::unique_ptr<CServerInfo>> records;
    ProbeOptions options = QueryOnly();
    options.nMaxInFlight = 2;
    CProbeRun run(options, clock);
    for (int i = 0; i < 5; ++i) {
        sinks.push_back(std::make_unique<CSink>("127.0.57." + std::to_string(i + 1)));
        ASSERT_TRUE(sinks.back()->Ok());
        records.push_back(RecordOf(*sinks.back()));
        run.Add(records.back().get());
    }
    const auto asked = [&](int i) { return !sinks[static_cast<std::size_t>(i)]->Take(20).empty(); };
    const TimePoint t0 = clock.Now();
    Process(run);
    EXPECT_TRUE(asked(0) && asked(1));
    EXPECT_FALSE(asked(2));
    EXPECT_EQ(run.Holding(), 2);
    // The first wait ends before the first deadline: the places are due.
    EXPECT_EQ(run.NextDue(), t0 + kWait);
    clock.Set(t0 + kWait);
    Process(run);
    EXPECT_TRUE(asked(2) && asked(3));
    EXPECT_FALSE(asked(4));
    EXPECT_EQ(run.InFlight(), 4);
    EXPECT_EQ(run.Holding(), 2);
    // An answer gives its place up at once.
    sinks[2]->Reply(ReplyFrom(*sinks[2], "answers"));
    AwaitReply(run);
    Process(run);
    EXPECT_TRUE(asked(4));
    EXPECT_EQ(records[2]->m_strHostName, "answers");
    // The waiting ones still have their three waits.
    clock.Set(t0 + 3 * kWait - 1ns);
    Process(run);
    EXPECT_EQ(run.Done(), 1);
    clock.Set(t0 + 3 * kWait);
    Process(run);
    EXPECT_EQ(run.Done(), 3);
    for (int i : {0, 1})
        EXPECT_TRUE(Unanswered(*records[static_cast<std::size_t>(i)])) << i;
}

TEST_F(ProbeRunTiming, TheQueryPaceHoldsAServerToOneExchangeASecondAndTwelveInThirty) {
    CSink sink("127.0.58.1");
    ASSERT_TRUE(sink.Ok());
    auto info = RecordOf(sink);
    const TimePoint t0 = clock.Now();
    // A little over a second apart; the thirteenth waits until a little over
    // thirty seconds after the first.
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        const TimePoint expected = i < 12 ? t0 + i * 1100ms : t0 + 31s;
        CProbeRun run(QueryOnly(), clock);
        run.Add(info.get());
        Process(run);
        if (clock.Now() < expected) {
            EXPECT_TRUE(sink.Take(5).empty());
            EXPECT_EQ(run.NextDue(), expected);
            clock.Set(expected - 1ns);
            Process(run);
            EXPECT_TRUE(sink.Take(5).empty());
            clock.Set(expected);
            Process(run);
        }
        EXPECT_FALSE(sink.Take(1000).empty());
        // Unanswered, so that the next one is asked at once when the pace allows.
        clock.Advance(3 * kWait);
        Process(run);
        EXPECT_TRUE(run.Finished());
    }
}

TEST_F(ProbeRunTiming, AFailedEchoSendCountsAsATimeoutAtOnce) {
    // The kernel sends no echo to the limited broadcast without asking.
    auto info = Record("255.255.255.255");
    ProbeOptions options;
    options.bQuery = false;
    options.nPings = 3;
    CProbeRun run(options, clock);
    run.Add(info.get());
    Process(run);
    if (info->m_nTimeouts == kEarlierTimeouts)
        GTEST_SKIP() << "no echo socket could be opened";
    EXPECT_TRUE(run.Finished()) << "nothing to wait for";
    EXPECT_EQ(info->m_nTimeouts, 3);
    EXPECT_EQ(info->m_nPing, 9999);
}

TEST_F(ProbeRunTiming, StopEndsTheRunWhateverFallsDueLater) {
    CSink silent("127.0.59.1");
    CSink queued("127.0.59.2");
    ASSERT_TRUE(silent.Ok() && queued.Ok());
    auto a = RecordOf(silent);
    auto b = RecordOf(queued);
    ProbeOptions options = QueryOnly();
    options.nMaxInFlight = 1;
    CProbeRun run(options, clock);
    run.Add(a.get());
    run.Add(b.get());
    EXPECT_EQ(run.NextDue(), TimePoint::min()) << "due at once before it starts";
    EXPECT_TRUE(run.Fds().empty());
    Process(run);
    EXPECT_EQ(run.Fds().size(), 1u);
    ASSERT_FALSE(silent.Take(1000).empty());
    run.Stop();
    EXPECT_TRUE(run.Finished());
    EXPECT_TRUE(run.Fds().empty());
    EXPECT_EQ(run.NextDue(), kNeverDue);
    clock.Advance(1h);
    Process(run);
    EXPECT_TRUE(queued.Take(50).empty()) << "nothing is sent after a stop";
    EXPECT_TRUE(run.TakeCompleted().empty());
    EXPECT_TRUE(a->m_bNoResponse) << "a query still waiting";
    EXPECT_EQ(b->m_strHostName, "old host") << "not started";
    EXPECT_EQ(b->m_nPing, kEarlierPing);
}

TEST_F(ProbeRunTiming, AQueryHeldByThePaceGoesOutLaterWithItsFullWaits) {
    CSink sink("127.0.59.10");
    ASSERT_TRUE(sink.Ok());
    auto first = RecordOf(sink);
    auto second = RecordOf(sink); // the same server, in a second run
    const TimePoint t0 = clock.Now();
    CProbeRun run(QueryOnly(), clock);
    run.Add(first.get());
    Process(run);
    ASSERT_EQ(sink.Take(1000).size(), 3u);
    clock.Set(t0 + 300ms);
    CProbeRun later(QueryOnly(), clock);
    later.Add(second.get());
    Process(later);
    EXPECT_TRUE(sink.Take(20).empty()) << "neither request goes out at once";
    EXPECT_EQ(later.InFlight(), 1);
    EXPECT_EQ(later.NextDue(), t0 + 1100ms);
    clock.Set(t0 + 1100ms);
    Process(later);
    EXPECT_EQ(sink.Take(1000).size(), 3u) << "the exchange goes whole";
    EXPECT_EQ(later.NextDue(), t0 + 1100ms + 3 * kWait);
    sink.Reply(ReplyFrom(sink, "paced"));
    AwaitReply(later);
    Process(later);
    EXPECT_TRUE(later.Finished());
    EXPECT_EQ(second->m_strHostName, "paced");
}
