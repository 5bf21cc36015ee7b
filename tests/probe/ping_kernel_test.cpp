// The kernel's own echo: loopback answers, a namespace that ignores echo
// requests does not, and the socket kinds open as the system allows.
#include "app/Context.h"
#include "app/OneServerProbes.h"
#include "app/RunDriver.h"
#include "platform/os/IcmpEcho.h"
#include "platform/os/Net.h"
#include "probe/ProbeRun.h"
#include "servers/ServerList.h"
#include "tests/common/FakeViews.h"
#include "tests/common/TestSupport.h"
#include "tools/fixtures/NetNamespace.h"
#include "tools/fixtures/ProcessTools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
using fixtures::NetNamespace;

long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class KernelEchoTest : public ::testing::Test {
protected:
    CVarnContext m_ctx;
    void SetUp() override {
        ResetProgramState(m_ctx);
        if (!LoadIcmpLibrary())
            GTEST_SKIP() << "this user may open no echo socket";
    }
    CServerInfo* Record(const char* address) {
        m_ctx.servers.AddServer(address);
        return m_ctx.servers.FindServer(address);
    }
    CPacedClock m_clock{RealClock()};
    CFakeViews m_views{m_ctx};
};

// Exit codes of the child runs below.
constexpr int kAnswered = 0;
constexpr int kNoLibrary = 1;
constexpr int kNoHandle = 2;
constexpr int kNoReply = 3;

int EchoOnceToLoopback() {
    const std::unique_ptr<CIcmpLibrary> library = LoadIcmpLibrary();
    if (!library)
        return kNoLibrary;
    CServerInfo info;
    info.m_addr = ServerAddress::FromIpv4(InetAddr("127.0.0.1"));
    ProbeOptions options;
    options.bQuery = false;
    options.nPings = 1;
    options.nPingWaitMs = 1000;
    CPacedClock clock(RealClock());
    CProbeRun run(options, clock);
    run.Add(&info);
    CRunDriver driver(clock);
    driver.Add(run);
    for (int i = 0; i < 200 && !run.Finished(); ++i)
        driver.Turn();
    if (info.m_nPing == 9999 && info.m_nTimeouts == 0)
        return kNoHandle;
    return info.m_nTimeouts == 0 ? kAnswered : kNoReply;
}
} // namespace

TEST_F(KernelEchoTest, LoopbackAnswersEveryRequestQuickly) {
    CServerInfo* info = Record("127.0.0.1");
    PingServer(m_views, m_ctx.settings, info, 4, 1000, m_clock);
    EXPECT_EQ(m_views.m_statuses, std::vector<std::string>{"Pinging 127.0.0.1"});
    EXPECT_LT(info->m_nPing, 10);
    EXPECT_GE(info->m_nPing, 0);
    EXPECT_EQ(info->m_nTimeouts, 0);
    EXPECT_FALSE(info->m_bNoResponse);
}

TEST_F(KernelEchoTest, UnansweredSeriesTimesOutEveryRequest) {
    SKIP_UNLESS_ROOT("a network namespace whose kernel ignores echo requests");
    NetNamespace ns("h1-mute");
    if (!ns.Ok())
        GTEST_SKIP() << ns.Error();
    ASSERT_TRUE(ns.SetSysctl("net/ipv4/icmp_echo_ignore_all", "1"));
    CServerInfo* info = Record("127.0.0.1");
    info->m_nPing = 5; // as an earlier series left it
    const Clock::time_point start = Clock::now();
    // The run opens its echo socket in the namespace of the thread that runs it.
    ASSERT_TRUE(ns.RunInside([&] { PingServer(m_views, m_ctx.settings, info, 3, 200, m_clock); }));
    const long long ms = MsSince(start);
    EXPECT_EQ(info->m_nPing, 9999);
    EXPECT_EQ(info->m_nTimeouts, 3);
    // The mark tells of the game's query, which an echo series alone is not.
    EXPECT_FALSE(info->m_bNoResponse);
    // The requests wait side by side, each for its own 200 ms.
    EXPECT_GE(ms, 200 - 30);
    EXPECT_LT(ms, 200 + 1000);
}

TEST(EchoSocketKinds, PingSocketServesAUserThatTheSystemAdmits) {
    SKIP_UNLESS_ROOT("a network namespace with its own ping_group_range");
    NetNamespace ns("h1-ping");
    if (!ns.Ok())
        GTEST_SKIP() << ns.Error();
    ASSERT_TRUE(ns.SetSysctl("net/ipv4/ping_group_range", "0 2147483647")) << ns.Error();
    int result = -1;
    // Without privileges only a ping socket can open, so an answer proves it works.
    ASSERT_TRUE(ns.RunInside([&] {
        result = fixtures::RunInChild(EchoOnceToLoopback, true, 5000);
    })) << ns.Error();
    EXPECT_EQ(result, kAnswered);
}

TEST(EchoSocketKinds, NoLibraryWhenNeitherKindMayOpen) {
    SKIP_UNLESS_ROOT("a network namespace with its own ping_group_range");
    NetNamespace ns("h1-none");
    if (!ns.Ok())
        GTEST_SKIP() << ns.Error();
    ASSERT_TRUE(ns.SetSysctl("net/ipv4/ping_group_range", "1 0")) << ns.Error();
    int result = -1;
    ASSERT_TRUE(ns.RunInside([&] {
        result = fixtures::RunInChild(EchoOnceToLoopback, true, 5000);
    })) << ns.Error();
    EXPECT_EQ(result, kNoLibrary);
}
