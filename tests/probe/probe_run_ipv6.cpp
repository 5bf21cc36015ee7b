// IPv6 servers in the probe run: fake servers on ::1 answered, silent, late
// and forged beside an IPv4 one under the same run, the kernel's ICMPv6
// echo, and a machine without IPv6 that probes its IPv4 servers and leaves
// the IPv6 ones as they were.
#include "app/ProbeLoop.h"
#include "tests/common/TestSupport.h"
#include "tests/probe/ProbeRunSupport.h"
#include "tools/fixtures/FakeQuakeServer.h"
#include "tools/fixtures/NetNamespace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace probetest;
using fixtures::FakeQuakeServer;

namespace {
class ProbeRunIpv6 : public ::testing::Test {
protected:
    CPacedClock m_clock{RealClock()};
    void SetUp() override { SKIP_UNLESS_IPV6_LOOPBACK(); }
};

enum class Kind { Answers, Silent, Late, ForgedPort };

TEST_F(ProbeRunIpv6, RepliesAreMatchedByAddressAndPortBesideAnIpv4Server) {
    struct Case {
        const char* name;
        Kind kind;
        bool bAnswered;
    };
    const Case cases[] = {
        {"answers", Kind::Answers, true},
        {"silent", Kind::Silent, false},
        {"late, after the three waits", Kind::Late, false},
        {"answers from another port", Kind::ForgedPort, false},
    };
    FakeQuakeServer v4(TestHost(1));
    ASSERT_TRUE(v4.Ok());
    v4.SetReply("v4 host", "e1m1", 2, 8);
    std::vector<std::unique_ptr<FakeQuakeServer>> fakes;
    std::vector<std::unique_ptr<CServerInfo>> records;
    for (const Case& c : cases) {
        auto fake = std::make_unique<FakeQuakeServer>("::1", 0);
        ASSERT_TRUE(fake->Ok()) << c.name;
        fake->SetReply(std::string("v6 ") + c.name, "dm4", 3, 16);
        switch (c.kind) {
        case Kind::Answers:
            break;
        case Kind::Silent:
            fake->SetSilent();
            break;
        case Kind::Late:
            fake->SetLate(900);
            break;
        case Kind::ForgedPort:
            ASSERT_TRUE(fake->SetForgedSource("::1", 0));
            break;
        }
        records.push_back(Record("[::1]", fake->Port()));
        ASSERT_FALSE(records.back()->m_addr.IsIpv4());
        fakes.push_back(std::move(fake));
    }
    auto r4 = Record(TestHost(1));
    ProbeOptions options;
    options.bPing = false;
    options.nQueryWaitMs = 200;
    CProbeRun run(options, m_clock);
    for (const auto& r : records)
        run.Add(r.get());
    run.Add(r4.get());
    const std::vector<CServerInfo*> done = RunToEnd(run);
    ASSERT_TRUE(run.Finished());
    EXPECT_EQ(done.size(), records.size() + 1);
    EXPECT_EQ(run.Ipv6LeftOut(), 0);
    EXPECT_EQ(r4->m_strHostName, "v4 host");
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const CServerInfo& r = *records[i];
        EXPECT_EQ(fakes[i]->WaitQuiet(), 1u); // the one 12-byte request, over IPv6
        if (cases[i].bAnswered) {
            EXPECT_EQ(r.m_strHostName, std::string("v6 ") + cases[i].name);
            EXPECT_EQ(r.m_strMapName, "dm4");
            EXPECT_EQ(r.m_nPlayers, 3);
            EXPECT_EQ(r.m_nMaxPlayers, 16);
            EXPECT_FALSE(r.m_bNoResponse);
        } else {
            EXPECT_TRUE(Unanswered(r));
        }
    }
}

TEST_F(ProbeRunIpv6, TheKernelAnswersTheEchoSeriesOnLoopback) {
    auto r6 = Record("[::1]");
    ProbeOptions options;
    options.bQuery = false;
    options.nPings = 3;
    options.nPingWaitMs = 500;
    CProbeRun run(options, m_clock);
    run.Add(r6.get());
    RunToEnd(run);
    ASSERT_TRUE(run.Finished());
    if (r6->m_nPing == kEarlierPing)
        GTEST_SKIP() << "this user may open no ICMPv6 echo socket";
    EXPECT_EQ(r6->m_nTimeouts, 0);
    EXPECT_GE(r6->m_nPing, 0);
    EXPECT_LT(r6->m_nPing, 100); // loopback: far under the wait, not a timeout's 9999
}

// Inside a namespace with IPv6 switched off the IPv6 server gets nothing and
// keeps its record; the IPv4 one is probed as ever, and the run counts the
// one left out.
TEST(ProbeRunWithoutIpv6, ProbesTheIpv4ServersAndLeavesTheIpv6OnesOut) {
    CPacedClock clock(RealClock());
    SKIP_UNLESS_ROOT("a network namespace with IPv6 switched off");
    fixtures::NetNamespace ns("no-ipv6");
    if (!ns.Ok())
        GTEST_SKIP() << ns.Error();
    if (!ns.SetSysctl("net/ipv6/conf/all/disable_ipv6", "1") ||
        !ns.SetSysctl("net/ipv6/conf/lo/disable_ipv6", "1"))
        GTEST_SKIP() << "IPv6 cannot be switched off in the namespace: " << ns.Error();
    auto r4 = Record("127.0.0.1");
    auto r6 = Record("[::1]");
    auto r6b = Record("[2001:db8::1]");
    int nLeftOut = -1;
    std::string said = "Done.";
    std::string quiet = "Done.";
    ASSERT_TRUE(ns.RunInside([&] {
        FakeQuakeServer v4("127.0.0.1");
        ASSERT_TRUE(v4.Ok());
        v4.SetReply("v4 host", "e1m1", 2, 8);
        ProbeOptions options;
        options.nPings = 1;
        options.nPingWaitMs = 200;
        options.nQueryWaitMs = 200;
        CProbeRun run(options, clock);
        run.Add(r6.get());
        run.Add(r4.get());
        run.Add(r6b.get());
        // As the commands run it, so the status line can tell of it after.
        std::vector<CServerInfo*> done;
        RunProbes(
            run, [&](CServerInfo* info) { done.push_back(info); }, nullptr);
        EXPECT_TRUE(run.Finished());
        EXPECT_EQ(done.size(), 3u);
        nLeftOut = run.Ipv6LeftOut();
        said += Ipv6LeftOutNote(run.Ipv6LeftOut());
        // A run that left none out says nothing of it; asked at once on a
        // clock of its own.
        CPacedClock againClock(RealClock());
        CProbeRun again(options, againClock);
        again.Add(r4.get());
        RunProbes(
            again, [](CServerInfo*) {}, nullptr);
        quiet += Ipv6LeftOutNote(again.Ipv6LeftOut());
    }));
    EXPECT_EQ(nLeftOut, 2);
    EXPECT_EQ(said, "Done. 2 IPv6 servers were left out: this machine has no IPv6.");
    EXPECT_EQ(quiet, "Done.");
    EXPECT_EQ(r4->m_strHostName, "v4 host");
    EXPECT_FALSE(r4->m_bNoResponse);
    for (const CServerInfo* r : {r6.get(), r6b.get()}) {
        EXPECT_EQ(r->m_strHostName, "old host");
        EXPECT_EQ(r->m_nPing, kEarlierPing);
        EXPECT_EQ(r->m_nTimeouts, kEarlierTimeouts);
        EXPECT_FALSE(r->m_bNoResponse);
    }
}

} // namespace
