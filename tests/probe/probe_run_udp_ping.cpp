// QuakeWorld's "k" ping in the probe run: where no echo socket opens, a
// QuakeWorld server gets nPings "k" datagrams, each answered by "l" from
// its own address and port within its own wait, and their round trips are
// its ping, their losses its timeouts; other servers keep the query's
// round trip.
#include "probe/QwPing.h"
#include "probe/QwStatus.h"
#include "tests/common/TestSupport.h"
#include "tests/probe/ProbeClockRig.h"
#include "tests/probe/ProbeRunSupport.h"
#include "tools/fixtures/FakeQwServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace probetest;
using namespace std::chrono_literals;
using fixtures::FakeQwServer;

namespace {
constexpr int kWaitMs = 300;
constexpr int kPings = 3;

ProbeOptions NoEchoSocket() {
    ProbeOptions options;
    options.bEchoSocket = false;
    options.nPings = kPings;
    options.nPingWaitMs = kWaitMs;
    options.nQueryWaitMs = kWaitMs;
    return options;
}

bool IsPing(const Bytes& d) {
    return d.size() == kQwPingRequestSize &&
           std::equal(d.begin(), d.end(), std::begin(kQwPingRequest));
}

bool IsQwStatus(const Bytes& d) {
    return d == Bytes(kQwStatusRequest, kQwStatusRequest + kQwStatusRequestSize);
}

Bytes StatusDatagram() {
    const std::string text =
        FakeQwServer::StatusText("QW", "dm4", 8, {"1 5 2 30 \"eye\" \"base\" 4 11 \"red\""});
    const std::string datagram = std::string("\xFF\xFF\xFF\xFFn") + text + '\0';
    return Bytes(datagram.begin(), datagram.end());
}

class ProbeRunUdpPing : public ::testing::Test {
protected:
    CPacedClock m_clock{RealClock()};
    void Process(CProbeRun& run) { run.Process(Ready{}, clock.Now()); }
    CManualPacedClock clock;
};
} // namespace

TEST_F(ProbeRunUdpPing, AQuakeWorldServerIsPingedWithKWhereNoEchoSocketOpens) {
    struct Case {
        const char* what;
        ProtocolFamily family; // as the record has it before
        bool bEchoSocket, bPing;
        int nAnswered; // "l" datagrams the server sends, one for each of the first "k"
        int nPingsSent;
        int nTimeouts;
        int nDelayMs = 0; // of every "l", in real time: the ping is theirs, not the query's
    };
    const Case cases[] = {
        {"every k answered", ProtocolFamily::QuakeWorld, false, true, kPings, kPings, 0, 40},
        {"one answered", ProtocolFamily::QuakeWorld, false, true, 1, kPings, kPings - 1},
        {"none answered", ProtocolFamily::QuakeWorld, false, true, 0, kPings, kPings},
        {"family found by the answer", ProtocolFamily::Unknown, false, true, kPings, kPings, 0},
        {"ping off", ProtocolFamily::QuakeWorld, false, false, 0, 0, kEarlierTimeouts},
        {"a NetQuake server is not sent k", ProtocolFamily::NetQuake, false, true, 0, 0,
         kEarlierTimeouts},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSink sink(TestHost(++n));
        ASSERT_TRUE(sink.Ok());
        auto info = Record(sink.Address(), sink.Port());
        info->m_family = c.family;
        ProbeOptions options = NoEchoSocket();
        options.bEchoSocket = c.bEchoSocket;
        options.bPing = c.bPing;
        CProbeRun run(options, clock);
        run.Add(info.get());
        const TimePoint t0 = clock.Now();
        int nPings = 0;
        int nAnswered = 0;
        Process(run);
        for (int turn = 0; turn < 200 && !run.Finished(); ++turn) {
            bool bReplied = false;
            for (const Bytes& d : sink.Take(5)) {
                if (IsQwStatus(d)) {
                    sink.Reply(StatusDatagram());
                    bReplied = true;
                } else if (IsPing(d)) {
                    ++nPings;
                    if (nAnswered < c.nAnswered) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(c.nDelayMs));
                        sink.Reply({'l'});
                        ++nAnswered;
                        bReplied = true;
                    }
                }
            }
            if (bReplied)
                AwaitReply(run);
            else if (run.NextDue() != kNeverDue && run.NextDue() > clock.Now())
                clock.Set(run.NextDue());
            Process(run);
        }
        ASSERT_TRUE(run.Finished());
        EXPECT_EQ(nPings, c.nPingsSent);
        EXPECT_EQ(info->m_nTimeouts, c.nTimeouts);
        if (c.family == ProtocolFamily::NetQuake)
            continue; // nobody answered its query here
        EXPECT_EQ(info->m_family, ProtocolFamily::QuakeWorld);
        EXPECT_EQ(info->m_strHostName, "QW");
        if (c.bPing) {
            // The k round trips, or the query's without any; real time on
            // loopback, far inside a wait either way.
            EXPECT_GE(info->m_nPing, c.nDelayMs);
            EXPECT_LT(info->m_nPing, kWaitMs);
        } else {
            EXPECT_EQ(info->m_nPing, kEarlierPing);
        }
        if (c.nAnswered < c.nPingsSent) {
            // The unanswered ones ran their whole wait.
            EXPECT_EQ(clock.Now() - t0, std::chrono::milliseconds(kWaitMs));
        }
    }
}

TEST_F(ProbeRunUdpPing, OnlyTheServersOwnPortsLCountsAndALateOneDoesNot) {
    // The fake answers both status and k from another port of its address.
    FakeQwServer forged(TestHost(1), 0);
    ASSERT_TRUE(forged.Ok());
    forged.SetStatusParts({FakeQwServer::StatusText("QW", "dm4", 8, {})});
    ASSERT_TRUE(forged.SetForgedSource());
    auto info = Record(TestHost(1), forged.Port());
    info->m_family = ProtocolFamily::QuakeWorld;
    CProbeRun run(NoEchoSocket(), m_clock);
    run.Add(info.get());
    RunToEnd(run, 5000);
    ASSERT_TRUE(run.Finished());
    forged.WaitQuiet(50, 2000);
    EXPECT_EQ(forged.PingRequests(), kPings);
    EXPECT_EQ(info->m_nTimeouts, kPings);
    EXPECT_EQ(info->m_nPing, 9999) << "no l of its own, no answer to its query";
    EXPECT_TRUE(info->m_bNoResponse);

    // An "l" that comes after its request's wait is a timeout, on the run's
    // clock, and spends none of the query's waits still running.
    CSink sink(TestHost(2));
    ASSERT_TRUE(sink.Ok());
    auto late = Record(sink.Address(), sink.Port());
    late->m_family = ProtocolFamily::QuakeWorld;
    CProbeRun lateRun(NoEchoSocket(), clock);
    lateRun.Add(late.get());
    const TimePoint t0 = clock.Now();
    Process(lateRun);
    const std::vector<Bytes> sent = sink.Take(50);
    ASSERT_EQ(sent.size(), 1u + kPings);
    clock.Set(t0 + std::chrono::milliseconds(kWaitMs) + 1ms);
    Process(lateRun); // the k waits run out
    for (int i = 0; i < kPings; ++i)
        sink.Reply({'l'});
    AwaitReply(lateRun);
    Process(lateRun);
    sink.Reply(StatusDatagram());
    AwaitReply(lateRun);
    Process(lateRun);
    clock.Advance(1s);
    Process(lateRun);
    EXPECT_TRUE(lateRun.Finished());
    EXPECT_EQ(late->m_nTimeouts, kPings);
    EXPECT_FALSE(late->m_bNoResponse);
    EXPECT_EQ(late->m_strHostName, "QW");
}
