// The hub as a source of Start: its addresses go into the pass as
// QuakeWorld servers, its country and stream fill each record, and the
// server is still asked itself; against a loopback hub and fake servers.
#include "tests/common/ViewsTest.h"
#include "tools/fixtures/FakeQwServer.h"
#include "tools/fixtures/TextServer.h"

namespace {

using fixtures::FakeQwServer;
using fixtures::TextServer;

class UpdateRunHubTest : public ViewsTest {};

TEST_F(UpdateRunHubTest, TheHubsServersArePassedAsQuakeWorldWithTheirCountryAndStream) {
    FakeQwServer game(TestHost(1), 27500, 20000);
    FakeQwServer told(TestHost(2), 27500, 20000);
    TextServer hub("127.0.0.1", 0, 20000);
    ASSERT_TRUE(game.Ok() && told.Ok() && hub.Ok());
    game.SetStatusParts({FakeQwServer::StatusText("Duel", "dm6", 2, {})});
    // A server's own word on its country wins over the hub's.
    told.SetStatusParts({"\\countrycode\\NO" + FakeQwServer::StatusText("Told", "e1m2", 8, {})});
    const std::string json = "[{\"address\":\"" + TestHost(1) +
                             ":27500\",\"settings\":{\"*version\":\"MVDSV 0.36\"},\"clients\":[],"
                             "\"geo\":{\"cc\":\"SE\",\"country\":\"Sweden\",\"region\":\"Europe\"},"
                             "\"extra_info\":{\"qtv_stream\":{\"url\":\"3@" +
                             TestHost(1) + ":28000\"}}},{\"address\":\"" + TestHost(2) +
                             ":27500\",\"geo\":{\"cc\":\"DE\"}}]";
    hub.SetReply("HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n" + json);
    m_ctx.settings.Hub = 1;
    CopyText(m_ctx.settings.HubUrl,
             ("http://127.0.0.1:" + std::to_string(hub.Port()) + "/v2/servers").c_str());
    StartUpdateRun(m_ctx);
    ASSERT_EQ(m_ctx.servers.GetCount(), 2);
    const CServerInfo* g = m_ctx.servers.FindServer((TestHost(1) + ":27500").c_str());
    const CServerInfo* t = m_ctx.servers.FindServer((TestHost(2) + ":27500").c_str());
    ASSERT_NE(g, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(g->m_family, ProtocolFamily::QuakeWorld);
    EXPECT_EQ(g->m_strHostName, "Duel") << "asked itself";
    EXPECT_STREQ(g->m_szCountry, "SE");
    EXPECT_EQ(g->m_strQtvStream, "3@" + TestHost(1) + ":28000");
    EXPECT_STREQ(t->m_szCountry, "NO");
    EXPECT_GE(game.StatusRequests(), 1);
    ExpectIdle();
}

} // namespace
