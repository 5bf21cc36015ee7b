// The real QuakeWorld server found the way players find it: it heartbeats to
// a QuakeWorld master (a fake one of the test), the Start's master query
// lists it as a QuakeWorld server, and the probe run shows its server info.
#include "app/Context.h"
#include "app/FetchMasters.h"
#include "app/RunDriver.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "platform/os/RunControl.h"
#include "probe/ProbeRun.h"
#include "probe/QueryPace.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "tests/probe/MvdsvServer.h"
#include "tools/fixtures/FakeQwMaster.h"

#include <gtest/gtest.h>

#include <string>

namespace {
void NoStatus(void*, const char*) {}
} // namespace

TEST(MvdsvMaster, IsFoundThroughItsMasterAndProbed) {
    CVarnContext ctx;
    CPacedClock clock(RealClock());
    if (!CMvdsvServer::Available())
        GTEST_SKIP() << "needs Debian's mvdsv and ktx";
    ResetProgramState(ctx);
    ScopedProfile profile;
    SetStatusSink(NoStatus, nullptr);
    fixtures::FakeQwMaster master(TestHost(1));
    ASSERT_TRUE(master.Ok());
    CMvdsvServer server;
    std::string why;
    ASSERT_TRUE(server.Start("Varn heartbeat", master.HostText().c_str(), why)) << why;
    ASSERT_TRUE(master.WaitHeartbeat(5000)) << server.Log();

    ctx.settings.Master1 = ctx.settings.Master2 = ctx.settings.Master3 = 0;
    ctx.settings.QWMaster1 = 1;
    CopyText(ctx.settings.QWMasterHost1, master.HostText().c_str());
    ctx.settings.QueryResp = 300;
    EXPECT_EQ(FetchMasters(ctx, RealClock()), 1);
    EXPECT_EQ(master.ListRequests(), 1);
    // Its heartbeat came from its game port; the master lists what it heard.
    const std::string listed = master.Heartbeats().front();
    EXPECT_EQ(listed.substr(listed.rfind(':') + 1), std::to_string(server.Port()));
    CServerInfo* info = ctx.servers.FindServer(listed.c_str());
    ASSERT_NE(info, nullptr) << listed;
    EXPECT_EQ(info->m_family, ProtocolFamily::QuakeWorld);

    ProbeOptions options;
    options.bPing = false;
    options.nQueryWaitMs = 500;
    CProbeRun run(options, clock);
    run.Add(info);
    CRunDriver driver(run.Clock());
    driver.Add(run);
    for (int i = 0; i < 1000 && !run.Finished(); ++i)
        driver.Turn(10);
    ASSERT_TRUE(run.Finished());
    EXPECT_FALSE(info->m_bNoResponse) << server.Log();
    EXPECT_EQ(info->m_strHostName, "Varn heartbeat");
    EXPECT_EQ(info->m_strMapName, "varn");
    EXPECT_EQ(info->m_strModName, "ktx");
    EXPECT_FALSE(info->m_rules.empty());
    SetStatusSink(nullptr, nullptr);
    ResetProgramState(ctx);
}
