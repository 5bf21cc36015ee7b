// The update run with masters: the servers they list join the list in the
// order received and are probed each on its own port; Stop during the wait
// for a master ends the run at once.
#include "app/ListSources.h"
#include "probe/QwPing.h"
#include "probe/QwQuery.h"
#include "tests/common/ViewsTest.h"
#include "tests/probe/ProbeClockRig.h"
#include "tools/fixtures/FakeMaster.h"
#include "tools/fixtures/FakeQuakeServer.h"
#include "tools/fixtures/FakeQwMaster.h"

namespace {

using fixtures::FakeMaster;
using fixtures::FakeQuakeServer;
using fixtures::FakeQwMaster;
using fixtures::MasterEntry;
using Clock = std::chrono::steady_clock;

class UpdateRunMastersTest : public ViewsTest {
protected:
    // The list from its head (the newest) to its tail.
    std::vector<std::string> ListOrder() const {
        std::vector<std::string> order;
        for (CServerList::POSITION pos = m_ctx.servers.GetHeadPosition(); pos;)
            order.emplace_back(ServerText(m_ctx.servers.GetNext(pos)->m_addr));
        return order;
    }
};

TEST_F(UpdateRunMastersTest, OnlyMastersFindProbeAndShowTheirServers) {
    const auto H = [](int n) { return TestHost(n); };
    FakeQuakeServer a(H(1), 26000, 20000);
    FakeQuakeServer b(H(2), 26001, 20000);
    FakeQuakeServer c(H(3), 26000, 20000);
    FakeQuakeServer d(H(3), 26001, 20000);
    ASSERT_TRUE(a.Ok() && b.Ok() && c.Ok() && d.Ok());
    a.SetReply("Alpha", "e1m1", 1, 8);
    b.SetReply("Beta", "e1m2", 2, 8);
    c.SetReply("Gamma", "e1m3", 3, 8);
    d.SetReply("Delta", "e1m4", 4, 8);
    // Nobody listens on the ninth host: an entry of another game never asked.
    FakeMaster first(H(100));
    FakeMaster second(H(101));
    FakeMaster off(H(102));
    ASSERT_TRUE(first.Ok() && second.Ok() && off.Ok());
    first.SetEntriesPerDatagram(2);
    first.SetList("DarkPlaces-Quake",
                  {{H(1), 26000}, {H(2), 0}, {H(2), 26001}, {"224.0.0.1", 26000}, {H(1), 26000}});
    first.SetList("FTE-Quake", {{H(3), 26001}});
    first.SetList("Quake3Arena", {{H(9), 26000}});
    second.SetEndPadding(false);
    second.SetList("DarkPlaces-Quake", {{H(3), 26000}, {H(2), 26001}});
    off.SetList("DarkPlaces-Quake", {{H(9), 26000}});

    m_ctx.settings.Master1 = 1;
    CopyText(m_ctx.settings.MasterHost1, first.HostText().c_str());
    m_ctx.settings.Master2 = 1;
    CopyText(m_ctx.settings.MasterHost2, second.HostText().c_str());
    m_ctx.settings.Master3 = 0;
    CopyText(m_ctx.settings.MasterHost3, off.HostText().c_str());
    ASSERT_TRUE(AnySourceEnabled(m_ctx.settings));
    StartUpdateRun(m_ctx);

    EXPECT_EQ(first.WaitQuiet(), 2u);
    EXPECT_EQ(first.Requests(), (std::vector<std::string>{"DarkPlaces-Quake", "FTE-Quake"}));
    EXPECT_EQ(second.WaitQuiet(), 2u);
    EXPECT_EQ(second.Requests(), (std::vector<std::string>{"DarkPlaces-Quake", "FTE-Quake"}));
    EXPECT_EQ(off.WaitQuiet(), 0u);
    // Newest first: the order received, read from the tail.
    EXPECT_EQ(ListOrder(),
              (std::vector<std::string>{H(3), H(3) + ":26001", H(2) + ":26001", H(1)}));
    for (const FakeQuakeServer* s : {&a, &b, &c, &d})
        EXPECT_GT(s->WaitQuiet(), 0u);
    ASSERT_EQ(Lines().size(), 4u);
    for (const auto& [address, name] :
         std::vector<std::pair<std::string, std::string>>{{H(1), "Alpha"},
                                                          {H(2) + ":26001", "Beta"},
                                                          {H(3), "Gamma"},
                                                          {H(3) + ":26001", "Delta"}}) {
        const int i = LineOf(address);
        ASSERT_GE(i, 0) << address;
        EXPECT_NE(Lines()[static_cast<std::size_t>(i)].find(name), std::string::npos) << address;
    }
    EXPECT_TRUE(HasStatus(H(100) + ": 3 servers")) << ::testing::PrintToString(m_views.m_statuses);
    EXPECT_TRUE(HasStatus(H(101) + ": 2 servers")) << ::testing::PrintToString(m_views.m_statuses);
    EXPECT_EQ(Status(), "4 servers, 4 pass the filters.");
    ExpectIdle();
}

// A QuakeWorld master's servers are asked status 23 alone: a silent one gets
// neither getstatus nor the 12-byte request, and stays a QuakeWorld server.
TEST_F(UpdateRunMastersTest, AQuakeWorldMastersServersGetTheirOwnQueryAlone) {
    const auto H = [](int n) { return TestHost(n); };
    probetest::CSink silent(H(20));
    FakeQwMaster master(H(120));
    ASSERT_TRUE(silent.Ok() && master.Ok());
    master.SetExtra({{H(20), silent.Port()}});
    m_ctx.settings.QWMaster1 = 1;
    CopyText(m_ctx.settings.QWMasterHost1, master.HostText().c_str());
    StartUpdateRun(m_ctx);
    EXPECT_EQ(master.ListRequests(), 1);
    // The run has ended: what the server was sent is all there.
    const std::vector<probetest::Bytes> got = silent.Take(1000);
    const probetest::Bytes status(kQwStatusRequest, kQwStatusRequest + kQwStatusRequestSize);
    // Where no echo socket opens (a user the system grants none), the ping
    // is QuakeWorld's own "k"; no other family's query comes.
    const probetest::Bytes ping(kQwPingRequest, kQwPingRequest + kQwPingRequestSize);
    ASSERT_FALSE(got.empty());
    int nStatus = 0;
    for (const probetest::Bytes& datagram : got) {
        EXPECT_TRUE(datagram == status || datagram == ping);
        nStatus += datagram == status;
    }
    EXPECT_GE(nStatus, 1);
    ASSERT_EQ(m_ctx.servers.GetCount(), 1);
    CServerList::POSITION pos = m_ctx.servers.GetHeadPosition();
    EXPECT_EQ(m_ctx.servers.GetNext(pos)->m_family, ProtocolFamily::QuakeWorld);
    ExpectIdle();
}

TEST_F(UpdateRunMastersTest, StopDuringTheWaitForAMasterEndsTheRunAtOnce) {
    const auto H = [](int n) { return TestHost(n); };
    FakeMaster drip(H(110));
    ASSERT_TRUE(drip.Ok());
    drip.SetMode(FakeMaster::Mode::Drip, 300);
    m_ctx.settings.QueryResp = 2000;
    m_ctx.settings.Master1 = 1;
    CopyText(m_ctx.settings.MasterHost1, drip.HostText().c_str());
    // Stop is clicked once the master has been asked.
    Clock::time_point stopped{};
    auto stop = WhenThen([&] { return !drip.Requests().empty(); },
                         [&] {
                             stopped = Clock::now();
                             RequestStop(m_ctx);
                         });
    StartUpdateRun(m_ctx);
    ASSERT_NE(stopped, Clock::time_point{});
    EXPECT_LT(SecondsSince(stopped), 2.0);
    EXPECT_EQ(Status(), "Aborted!");
    EXPECT_TRUE(Lines().empty());
    ExpectIdle();
}

TEST_F(UpdateRunMastersTest, MastersOffOrWithoutHostsCountAsNoSource) {
    m_ctx.settings.Master1 = 1;
    CopyText(m_ctx.settings.MasterHost1, "  ");
    m_ctx.settings.Master2 = 0;
    EXPECT_FALSE(AnySourceEnabled(m_ctx.settings));
    StartUpdateRun(m_ctx);
    EXPECT_EQ(Status(), "No list source is enabled. Choose one in Configure.");
    // A master whose name never resolves is passed over at once, and with
    // nothing read there is no probe pass.
    CopyText(m_ctx.settings.MasterHost1, "master.invalid");
    EXPECT_TRUE(AnySourceEnabled(m_ctx.settings));
    const auto start = Clock::now();
    StartUpdateRun(m_ctx);
    EXPECT_LT(SecondsSince(start), 2.0);
    EXPECT_TRUE(HasStatus("master.invalid: host name not found"))
        << ::testing::PrintToString(m_views.m_statuses);
    // The lookup's failure is the run's last word, not hidden by the counts.
    EXPECT_EQ(Status(), "1 of 1 masters did not answer: master.invalid: host name not found. "
                        "0 servers, 0 pass the filters.");
    ExpectIdle();
}

} // namespace
