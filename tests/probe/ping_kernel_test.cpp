// The kernel's own echo: loopback answers, a namespace that ignores echo
// requests does not, and the socket kinds open as the system allows.
#include "app/Globals.h"
#include "platform/os/IcmpEcho.h"
#include "platform/os/Net.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "tools/fixtures/NetNamespace.h"
#include "tools/fixtures/ProcessTools.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {
using Clock = std::chrono::steady_clock;
using fixtures::NetNamespace;

long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The real library, with each series' echo socket opened inside a namespace.
class CNamespacedIcmpLibrary : public CIcmpLibrary {
public:
    CNamespacedIcmpLibrary(CIcmpLibrary& library, const NetNamespace& ns)
        : m_library(library), m_ns(ns) {}
    std::unique_ptr<CIcmpEchoHandle> CreateHandle() override {
        std::unique_ptr<CIcmpEchoHandle> handle;
        if (!m_ns.RunInside([&] { handle = m_library.CreateHandle(); }))
            ADD_FAILURE() << "no echo socket inside the namespace: " << m_ns.Error();
        return handle;
    }

private:
    CIcmpLibrary& m_library;
    const NetNamespace& m_ns;
};

class KernelEchoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        if (!g_hIcmp)
            GTEST_SKIP() << "this user may open no echo socket";
    }
    CServerInfo* Record(const char* address) {
        g_ServerList.AddServer(address);
        return g_ServerList.FindServer(address);
    }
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
    const std::unique_ptr<CIcmpEchoHandle> handle = library->CreateHandle();
    if (!handle)
        return kNoHandle;
    std::uint32_t ms = 0;
    return handle->SendEcho(InetAddr("127.0.0.1"), 1000, &ms) == 1 ? kAnswered : kNoReply;
}
} // namespace

TEST_F(KernelEchoTest, LoopbackAnswersEveryRequestQuickly) {
    CServerInfo* info = Record("127.0.0.1");
    g_ServerList.PingServer(info, 4, 1000);
    EXPECT_LT(info->m_nPing, 10);
    EXPECT_GE(info->m_nPing, 0);
    EXPECT_EQ(info->m_nTimeouts, 0);
    EXPECT_FALSE(info->m_bNoResponse);
}

TEST_F(KernelEchoTest, EachHandleTakesOnlyItsOwnReplies) {
    // With raw sockets every handle sees every reply; the one that answers
    // the other handle must be passed over.
    std::unique_ptr<CIcmpEchoHandle> first = g_hIcmp->CreateHandle();
    std::unique_ptr<CIcmpEchoHandle> second = g_hIcmp->CreateHandle();
    ASSERT_TRUE(first && second);
    for (const char* address : {"127.0.0.1", "127.0.2.30"}) {
        SCOPED_TRACE(address);
        for (int round = 0; round < 3; ++round) {
            std::uint32_t ms = 12345;
            const Clock::time_point start = Clock::now();
            ASSERT_EQ(first->SendEcho(InetAddr(address), 1000, &ms), 1);
            EXPECT_LT(ms, 10u);
            ms = 12345;
            ASSERT_EQ(second->SendEcho(InetAddr(address), 1000, &ms), 1);
            EXPECT_LT(ms, 10u);
            EXPECT_LT(MsSince(start), 1000);
        }
    }
}

TEST_F(KernelEchoTest, UnansweredSeriesTimesOutEveryRequest) {
    SKIP_UNLESS_ROOT();
    NetNamespace ns("h1-mute");
    if (!ns.Ok())
        GTEST_SKIP() << "no network namespace of its own: " << ns.Error();
    ASSERT_TRUE(ns.SetSysctl("net/ipv4/icmp_echo_ignore_all", "1")) << ns.Error();
    CNamespacedIcmpLibrary muted(*g_hIcmp, ns);
    CIcmpLibrary* saved = g_hIcmp;
    g_hIcmp = &muted;
    CServerInfo* info = Record("127.0.0.1");
    info->m_nPing = 5; // as an earlier series left it
    const Clock::time_point start = Clock::now();
    g_ServerList.PingServer(info, 3, 200);
    const long long ms = MsSince(start);
    g_hIcmp = saved;
    EXPECT_EQ(info->m_nPing, 9999);
    EXPECT_EQ(info->m_nTimeouts, 3);
    EXPECT_TRUE(info->m_bNoResponse);
    EXPECT_GE(ms, 3 * 200 - 30);
    EXPECT_LT(ms, 3 * 200 + 1000);
}

TEST(EchoSocketKinds, PingSocketServesAUserThatTheSystemAdmits) {
    SKIP_UNLESS_ROOT();
    NetNamespace ns("h1-ping");
    if (!ns.Ok())
        GTEST_SKIP() << "no network namespace of its own: " << ns.Error();
    ASSERT_TRUE(ns.SetSysctl("net/ipv4/ping_group_range", "0 2147483647")) << ns.Error();
    int result = -1;
    // Without privileges only a ping socket can open, so an answer proves it works.
    ASSERT_TRUE(ns.RunInside([&] {
        result = fixtures::RunInChild(EchoOnceToLoopback, true, 5000);
    })) << ns.Error();
    EXPECT_EQ(result, kAnswered);
}

TEST(EchoSocketKinds, NoLibraryWhenNeitherKindMayOpen) {
    SKIP_UNLESS_ROOT();
    NetNamespace ns("h1-none");
    if (!ns.Ok())
        GTEST_SKIP() << "no network namespace of its own: " << ns.Error();
    ASSERT_TRUE(ns.SetSysctl("net/ipv4/ping_group_range", "1 0")) << ns.Error();
    int result = -1;
    ASSERT_TRUE(ns.RunInside([&] {
        result = fixtures::RunInChild(EchoOnceToLoopback, true, 5000);
    })) << ns.Error();
    EXPECT_EQ(result, kNoLibrary);
}
