// Which records are asked as proxies, and the routes the tables give the
// store's QuakeWorld servers: only where they beat the direct ping, never
// to a proxy or another family, taken away when no longer better.
#include "app/Context.h"
#include "app/ProxyRoutes.h"
#include "servers/ProxyKind.h"
#include "servers/ServerLine.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class ProxyRoutesTest : public ::testing::Test {
protected:
    CVarnContext m_ctx;
    void SetUp() override { ResetProgramState(m_ctx); }
    void TearDown() override { ResetProgramState(m_ctx); }

    // Adds a record through the store, then fills in by hand what an answer would have brought:
    // family, ping and, unless version is null, the *version rule that marks a proxy. Tests keep
    // the pointer but do not free it.
    CServerInfo* Add(int host, std::uint16_t port, ProtocolFamily family, int ping,
                     const char* version = nullptr) {
        const std::string text = TestHost(host) + ":" + std::to_string(port);
        CServerInfo* info = m_ctx.servers.AddServer(text.c_str());
        EXPECT_NE(info, nullptr) << text;
        info->m_family = family;
        info->m_nPing = ping;
        if (version)
            info->m_rules.push_back({"*version", version});
        return info;
    }
};

TEST_F(ProxyRoutesTest, OnlyAnsweringQwfwdProxiesAreAsked) {
    struct Case {
        ProtocolFamily family;
        const char* version;
        int noResponse;
        bool bProxy;
    };
    const Case cases[] = {
        {ProtocolFamily::QuakeWorld, "qwfwd 1.2", 0, true},
        {ProtocolFamily::QuakeWorld, "qwfwd", 0, true},
        {ProtocolFamily::QuakeWorld, "MVDSV 0.36", 0, false},
        {ProtocolFamily::QuakeWorld, "ezquake qwfwd", 0, false}, // only at the start
        {ProtocolFamily::QuakeWorld, nullptr, 0, false},
        {ProtocolFamily::DarkPlacesText, "qwfwd 1.2", 0, false},
        {ProtocolFamily::QuakeWorld, "qwfwd 1.2", 1, false}, // silent in this pass
    };
    // A host number of its own gives each case a separate record.
    int n = 1;
    std::vector<std::string> want; // in any order: the store keeps its own
    for (const Case& c : cases) {
        CServerInfo* info = Add(n, 30000, c.family, 20, c.version);
        ++n;
        info->m_bNoResponse = c.noResponse;
        // The silent case is masked out here, so this line does not settle what IsQwfwdProxy says
        // of it. ProxiesToAsk below has to leave that record out by itself.
        EXPECT_EQ(IsQwfwdProxy(*info) && !c.noResponse, c.bProxy) << n;
        if (c.bProxy)
            want.push_back(ServerText(info->m_addr));
    }
    std::vector<std::string> got;
    for (const ProxyAsk& ask : ProxiesToAsk(m_ctx.servers))
        got.push_back(ServerText(ask.proxy));
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
}

TEST_F(ProxyRoutesTest, ARouteOnlyWhereItBeatsTheDirectPing) {
    CServerInfo* p1 = Add(1, 30000, ProtocolFamily::QuakeWorld, 20, "qwfwd 1.2");
    CServerInfo* p2 = Add(2, 30000, ProtocolFamily::QuakeWorld, 90, "qwfwd 1.2");
    CServerInfo* far = Add(10, 27500, ProtocolFamily::QuakeWorld, 62);      // 20 + 18 = 38
    CServerInfo* near = Add(11, 27500, ProtocolFamily::QuakeWorld, 40);     // 38: not 10 ms better
    CServerInfo* twoHops = Add(12, 27500, ProtocolFamily::QuakeWorld, 200); // 20 + 5 + 30
    CServerInfo* netQuake = Add(13, 26000, ProtocolFamily::NetQuake, 200);
    // Listed in neither table below, so it gets no route however slow its direct ping is.
    CServerInfo* unnamed = Add(14, 27500, ProtocolFamily::QuakeWorld, 200);
    // A table holds the proxy's address, the ping to it and its own pings to others. A route costs
    // the sum along its hops: far through p1 is 20 + 18 = 38 against 62 direct.
    ProxyTable t1{p1->m_addr, 20, {}};
    t1.pingsMs[far->m_addr] = 18;
    t1.pingsMs[near->m_addr] = 18;
    // This link reaches p2 in 20 + 5 = 25 instead of 90. It would be a winning route to p2 itself,
    // so only the rule against routes to proxies keeps p2 without one.
    t1.pingsMs[p2->m_addr] = 5;
    // At 20 + 1 = 21 against 200, only the protocol family keeps this route away.
    t1.pingsMs[netQuake->m_addr] = 1;
    ProxyTable t2{p2->m_addr, 90, {}};
    // Through p2 alone this is 90 + 30 = 120, already better than 200, but entering by p1 makes it
    // 55, so the single hop must lose.
    t2.pingsMs[twoHops->m_addr] = 30;
    t2.pingsMs[p1->m_addr] = 1;
    std::vector<ServerId> changed;
    ApplyProxyRoutes({t1, t2}, m_ctx.servers,
                     [&](CServerInfo& info) { changed.push_back(info.m_id); });
    EXPECT_EQ(far->m_route.hops, std::vector<ServerAddress>{p1->m_addr});
    EXPECT_EQ(far->m_route.nTotalMs, 38);
    EXPECT_TRUE(near->m_route.Empty());
    EXPECT_EQ(twoHops->m_route.hops, (std::vector<ServerAddress>{p1->m_addr, p2->m_addr}));
    EXPECT_EQ(twoHops->m_route.nTotalMs, 55);
    EXPECT_TRUE(netQuake->m_route.Empty()) << "a proxy forwards QuakeWorld only";
    EXPECT_TRUE(unnamed->m_route.Empty());
    EXPECT_TRUE(p1->m_route.Empty() && p2->m_route.Empty()) << "no route to a proxy";
    // The order of the callbacks is not checked, only which records they name.
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, (std::vector<ServerId>{far->m_id, twoHops->m_id}));

    // The next pass finds the direct way fast enough: the route goes, and
    // an unchanged one is not told again.
    far->m_nPing = 30;
    // Cleared so that the list holds the second pass alone. Now far costs 30 direct against 38
    // through p1, while twoHops comes out at 55 again.
    changed.clear();
    ApplyProxyRoutes({t1, t2}, m_ctx.servers,
                     [&](CServerInfo& info) { changed.push_back(info.m_id); });
    EXPECT_TRUE(far->m_route.Empty());
    EXPECT_EQ(changed, std::vector<ServerId>{far->m_id});
}

} // namespace
