// The probe pass over the whole list: with the echo off it leaves the echo
// figures alone, and its bar counts the servers as they finish.
#include "platform/os/IcmpEcho.h"
#include "tests/common/ViewsTest.h"
#include "tools/fixtures/FakeEchoResponder.h"
#include "tools/fixtures/FakeQuakeServer.h"
#include "tools/fixtures/NetNamespace.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using fixtures::FakeEchoResponder;
using fixtures::FakeQuakeServer;

class ProbePassTest : public ViewsTest {
protected:
    CServerInfo* Record(const std::string& address, int ping, int timeouts) {
        m_ctx.servers.AddServer(address.c_str());
        CServerInfo* info = m_ctx.servers.FindServer(address.c_str());
        info->m_nPing = ping;
        info->m_nTimeouts = timeouts;
        return info;
    }
};

TEST_F(ProbePassTest, WithTheEchoOffPingAndTimeoutsStayAsTheyWere) {
    FakeQuakeServer up(TestHost(96), 26000, 20000);
    ASSERT_TRUE(up.Ok());
    up.SetReply("NinetySix", "e1m1", 2, 8);
    // Nothing listens at the second address: its query goes unanswered.
    CServerInfo* answering = Record(TestHost(96), 123, 2);
    CServerInfo* silent = Record(TestHost(97), 77, 1);

    EXPECT_EQ(ProbeAll(m_ctx, 0), 2);

    EXPECT_EQ(answering->m_nPing, 123);
    EXPECT_EQ(answering->m_nTimeouts, 2);
    EXPECT_EQ(answering->m_strHostName, "NinetySix") << "the query still runs";
    EXPECT_EQ(silent->m_nPing, 77);
    EXPECT_EQ(silent->m_nTimeouts, 1);
    EXPECT_TRUE(silent->m_bNoResponse);
    EXPECT_EQ(Lines()[static_cast<std::size_t>(LineOf(TestHost(96)))].substr(0, 8), " 123   2");

    // Where this user may open an echo socket, the same records probed with
    // the echo on take the kernel's figures, so the check above had teeth.
    if (!LoadIcmpLibrary()) {
        std::printf("no echo socket for this user: the echo-on contrast is left out\n");
        return;
    }
    EXPECT_EQ(ProbeAll(m_ctx, 1), 2);
    EXPECT_LT(answering->m_nPing, 123);
    EXPECT_EQ(answering->m_nTimeouts, 0);
    EXPECT_LT(silent->m_nPing, 77);
    EXPECT_EQ(silent->m_nTimeouts, 0);
}

TEST_F(ProbePassTest, WithTheEchoOffNoEchoRequestGoesOut) {
    SKIP_UNLESS_ROOT("a network namespace and a raw-socket echo responder");
    fixtures::NetNamespace ns("probe-pass");
    if (!ns.Ok())
        GTEST_SKIP() << ns.Error();
    // The kernel stays quiet, so the responder sees every request.
    ASSERT_TRUE(ns.SetSysctl("net/ipv4/icmp_echo_ignore_all", "1"));
    m_ctx.settings.NbrPings = 3;
    const std::string address = TestHost(98);
    std::unique_ptr<FakeEchoResponder> responder;
    std::unique_ptr<FakeQuakeServer> server;
    ASSERT_TRUE(ns.RunInside([&] {
        responder = std::make_unique<FakeEchoResponder>(20000);
        server = std::make_unique<FakeQuakeServer>(address, 26000, 20000);
    }));
    ASSERT_TRUE(responder->Ok() && server->Ok());
    responder->SetRule(address, FakeEchoResponder::Rule::Answer);
    CServerInfo* info = Record(address, 123, 2);

    int nProbed = 0;
    // The pass opens its sockets in the namespace of the thread that runs it.
    ASSERT_TRUE(ns.RunInside([&] { nProbed = ProbeAll(m_ctx, 0); }));
    EXPECT_EQ(nProbed, 1);
    EXPECT_EQ(server->WaitQuiet(), 1u) << "the query went out";
    EXPECT_EQ(responder->Requests(address), 0);
    EXPECT_EQ(info->m_nPing, 123);

    // The same pass with the echo on is seen by the responder.
    ASSERT_TRUE(ns.RunInside([&] { nProbed = ProbeAll(m_ctx, 1); }));
    EXPECT_EQ(nProbed, 1);
    EXPECT_EQ(responder->Requests(address), 3);
    EXPECT_EQ(info->m_nTimeouts, 0);
}

TEST_F(ProbePassTest, TheBarRisesAsServersFinishAndEndsAtTheirNumber) {
    // The replies come at different times, so the servers finish one by one.
    const int lateMs[] = {0, 100, 200, 300, 400};
    constexpr int kServers = static_cast<int>(std::size(lateMs));
    std::vector<std::unique_ptr<FakeQuakeServer>> fakes;
    for (int i = 0; i < kServers; ++i) {
        const std::string address = TestHost(100 + i);
        fakes.push_back(std::make_unique<FakeQuakeServer>(address, 26000, 20000));
        ASSERT_TRUE(fakes.back()->Ok()) << address;
        if (lateMs[i] > 0)
            fakes.back()->SetLate(lateMs[i]);
        m_ctx.servers.AddServer(address.c_str());
    }
    m_ctx.settings.QueryResp = 600; // every late reply comes within the first wait
    std::vector<int> samples;       // the value at the pass's event pumps
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (m_views.m_bProgressShown)
            samples.push_back(m_views.m_nProgress);
    });
    sampler.start(5);

    EXPECT_EQ(ProbeAll(m_ctx, 0), kServers);

    sampler.stop();
    EXPECT_EQ(m_views.m_nProgressTotal, kServers);
    EXPECT_EQ(m_views.m_nProgress, kServers) << "one step a server";
    EXPECT_TRUE(std::is_sorted(samples.begin(), samples.end())) << "the bar never goes back";
    // Seen part way, while the pass still ran, not only filled at its end.
    EXPECT_TRUE(
        std::any_of(samples.begin(), samples.end(), [&](int v) { return v > 0 && v < kServers; }))
        << "no value between 0 and " << kServers << " among " << samples.size() << " samples";
    EXPECT_EQ(Lines().size(), static_cast<std::size_t>(kServers));
    EXPECT_FALSE(m_views.m_bProgressShown);
}

} // namespace
