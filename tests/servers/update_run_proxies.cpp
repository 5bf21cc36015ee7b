// Routes through qwfwd proxies around Start: after its pass each proxy that
// answered is asked once for its table, and the tables give the servers
// their routes; against fake servers and proxies on loopback.
#include "app/ProxyRoutes.h"
#include "app/RunDriver.h"
#include "probe/QueryPace.h"
#include "servers/ProxyKind.h"
#include "tests/common/ViewsTest.h"
#include "tools/fixtures/FakeQwServer.h"
#include "tools/fixtures/FakeQwfwd.h"
#include "tools/fixtures/TextServer.h"

namespace {

using fixtures::FakeQwfwd;
using fixtures::FakeQwServer;
using fixtures::TextServer;

class UpdateRunProxiesTest : public ViewsTest {};

TEST_F(UpdateRunProxiesTest, StartAsksEachAnsweringProxyOnceAfterItsPass) {
    const std::string server = TestHost(1) + ":27500";
    const std::string proxy = TestHost(2) + ":30000";
    FakeQwServer game(TestHost(1), 27500, 20000);
    FakeQwfwd fwd(TestHost(2), 30000, 20000);
    TextServer finger("127.0.0.1", 0, 20000);
    ASSERT_TRUE(game.Ok() && fwd.Ok() && finger.Ok());
    game.SetStatusParts({FakeQwServer::StatusText("Duel", "dm6", 2, {})});
    // So slow a way through the proxy never beats the direct one.
    fwd.SetPings({{TestHost(1), 27500, 5000}});
    finger.SetReply(server + "\r\n" + proxy + "\r\n");
    m_ctx.settings.Finger1 = 1;
    CopyText(m_ctx.settings.UserFing,
             ("Servers@127.0.0.1:" + std::to_string(finger.Port())).c_str());
    StartUpdateRun(m_ctx);
    const CServerInfo* g = m_ctx.servers.FindServer(server.c_str());
    const CServerInfo* p = m_ctx.servers.FindServer(proxy.c_str());
    ASSERT_NE(g, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(IsQwfwdProxy(*g));
    EXPECT_TRUE(IsQwfwdProxy(*p)) << "its status names qwfwd";
    EXPECT_GE(fwd.StatusRequests(), 1);
    EXPECT_EQ(fwd.PingStatusRequests(), 1);
    EXPECT_TRUE(g->m_route.Empty());
    ExpectIdle();
}

// The tables off the wire become routes: the record's own ping to the
// proxy plus the proxy's to the server, where that beats the direct ping.
TEST_F(UpdateRunProxiesTest, TheProxiesTablesGiveTheRoutes) {
    FakeQwfwd fwd(TestHost(3), 30000, 20000);
    ASSERT_TRUE(fwd.Ok());
    fwd.SetPings({{TestHost(4), 27500, 18}, {TestHost(5), 27500, 40}});
    CServerInfo* p = m_ctx.servers.AddServer((TestHost(3) + ":30000").c_str());
    p->m_family = ProtocolFamily::QuakeWorld;
    p->m_rules = {{"*version", "qwfwd 1.2"}};
    p->m_nPing = 20;
    CServerInfo* far = m_ctx.servers.AddServer((TestHost(4) + ":27500").c_str());
    far->m_family = ProtocolFamily::QuakeWorld;
    far->m_nPing = 62;
    CServerInfo* near = m_ctx.servers.AddServer((TestHost(5) + ":27500").c_str());
    near->m_family = ProtocolFamily::QuakeWorld;
    near->m_nPing = 50;
    CPacedClock clock(RealClock());
    CRunDriver driver(clock);
    int nChanged = 0;
    FindProxyRoutes(driver, clock, 2000, m_ctx.servers, [&](CServerInfo&) { ++nChanged; });
    EXPECT_EQ(fwd.PingStatusRequests(), 1);
    ASSERT_EQ(far->m_route.hops.size(), 1u);
    EXPECT_EQ(far->m_route.hops[0], p->m_addr);
    EXPECT_EQ(far->m_route.nTotalMs, 38);
    EXPECT_TRUE(near->m_route.Empty()) << "60 through the proxy against 50 direct";
    EXPECT_EQ(nChanged, 1);
}

} // namespace
