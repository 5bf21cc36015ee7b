// The real QuakeWorld server found the way players find it: it heartbeats to
// a QuakeWorld master (a fake one of the test), the Start's master query
// lists it as a QuakeWorld server, and the probe run shows its server info.
#include "app/Commands.h"
#include "app/Context.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "servers/ServerList.h"
#include "tests/common/FakeViews.h"
#include "tests/common/TestSupport.h"
#include "tests/probe/MvdsvServer.h"
#include "tools/fixtures/FakeQwMaster.h"

#include <gtest/gtest.h>

#include <string>

TEST(MvdsvMaster, IsFoundThroughItsMasterAndProbed) {
    CVarnContext ctx;
    if (!CMvdsvServer::Available())
        GTEST_SKIP() << "needs Debian's mvdsv and ktx";
    ResetProgramState(ctx);
    ScopedProfile profile;
    CFakeViews views(ctx);
    fixtures::FakeQwMaster master(TestHost(1));
    ASSERT_TRUE(master.Ok());
    CMvdsvServer server;
    std::string why;
    ASSERT_TRUE(server.Start("Varn heartbeat", master.HostText().c_str(), why)) << why;
    ASSERT_TRUE(master.WaitHeartbeat(5000)) << server.Log();

    ctx.settings.Master1 = ctx.settings.Master2 = ctx.settings.Master3 = 0;
    ctx.settings.QWMaster1 = 1;
    CopyText(ctx.settings.QWMasterHost1, master.HostText().c_str());
    ctx.settings.QueryResp = 500;
    ctx.settings.NbrPings = 1;
    ctx.settings.PingResp = 150;
    StartUpdateRun(ctx);
    EXPECT_EQ(master.ListRequests(), 1);
    // Its heartbeat came from its game port; the master lists what it heard.
    const std::string listed = master.Heartbeats().front();
    EXPECT_EQ(listed.substr(listed.rfind(':') + 1), std::to_string(server.Port()));
    CServerInfo* info = ctx.servers.FindServer(listed.c_str());
    ASSERT_NE(info, nullptr) << listed;
    EXPECT_EQ(info->m_family, ProtocolFamily::QuakeWorld);
    // Start's own probe run asked it as it arrived.
    EXPECT_FALSE(info->m_bNoResponse) << server.Log();
    EXPECT_EQ(info->m_strHostName, "Varn heartbeat");
    EXPECT_EQ(info->m_strMapName, "varn");
    EXPECT_EQ(info->m_strModName, "ktx");
    EXPECT_FALSE(info->m_rules.empty());
    ResetProgramState(ctx);
}
