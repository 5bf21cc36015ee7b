// The update run with masters: the servers they list join the list in the
// order received and are probed each on its own port; Stop during the wait
// for a master ends the run at once.
#include "app/ListSources.h"
#include "tests/servers/commands_window.h"
#include "tools/fixtures/FakeMaster.h"
#include "tools/fixtures/FakeQuakeServer.h"

namespace {

using fixtures::FakeMaster;
using fixtures::FakeQuakeServer;
using fixtures::MasterEntry;
using Clock = std::chrono::steady_clock;

class UpdateRunMastersTest : public BrowserWindowTest {
protected:
    // The list from its head (the newest) to its tail.
    // Every text the status line shows while the command runs.
    std::unique_ptr<QTimer> WatchStatus(std::vector<std::string>& statuses) {
        return WhenThen(
            [this, &statuses] {
                if (statuses.empty() || statuses.back() != Status())
                    statuses.push_back(Status());
                return false;
            },
            [] {});
    }
    static bool Has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    static std::vector<std::string> ListOrder() {
        std::vector<std::string> order;
        for (CServerList::POSITION pos = g_ServerList.GetHeadPosition(); pos;)
            order.emplace_back(ServerText(g_ServerList.GetNext(pos)->m_addr));
        return order;
    }
};

TEST_F(UpdateRunMastersTest, OnlyMastersFindProbeAndShowTheirServers) {
    FakeQuakeServer a("127.0.8.1", 26000, 20000);
    FakeQuakeServer b("127.0.8.2", 26001, 20000);
    FakeQuakeServer c("127.0.8.3", 26000, 20000);
    FakeQuakeServer d("127.0.8.3", 26001, 20000);
    ASSERT_TRUE(a.Ok() && b.Ok() && c.Ok() && d.Ok());
    a.SetReply("Alpha", "e1m1", 1, 8);
    b.SetReply("Beta", "e1m2", 2, 8);
    c.SetReply("Gamma", "e1m3", 3, 8);
    d.SetReply("Delta", "e1m4", 4, 8);
    // Nobody listens on 127.0.8.9: an entry of another game never asked.
    FakeMaster first("127.0.8.100");
    FakeMaster second("127.0.8.101");
    FakeMaster off("127.0.8.102");
    ASSERT_TRUE(first.Ok() && second.Ok() && off.Ok());
    first.SetEntriesPerDatagram(2);
    first.SetList("DarkPlaces-Quake", {{"127.0.8.1", 26000},
                                       {"127.0.8.2", 0},
                                       {"127.0.8.2", 26001},
                                       {"224.0.0.1", 26000},
                                       {"127.0.8.1", 26000}});
    first.SetList("FTE-Quake", {{"127.0.8.3", 26001}});
    first.SetList("Quake3Arena", {{"127.0.8.9", 26000}});
    second.SetEndPadding(false);
    second.SetList("DarkPlaces-Quake", {{"127.0.8.3", 26000}, {"127.0.8.2", 26001}});
    off.SetList("DarkPlaces-Quake", {{"127.0.8.9", 26000}});

    g_Settings.Master1 = 1;
    CopyText(g_Settings.MasterHost1, first.HostText().c_str());
    g_Settings.Master2 = 1;
    CopyText(g_Settings.MasterHost2, second.HostText().c_str());
    g_Settings.Master3 = 0;
    CopyText(g_Settings.MasterHost3, off.HostText().c_str());
    ASSERT_TRUE(AnySourceEnabled());
    std::vector<std::string> statuses;
    auto watch = WatchStatus(statuses);
    m_dlg->OnStart();

    EXPECT_EQ(first.Requests(), (std::vector<std::string>{"DarkPlaces-Quake", "FTE-Quake"}));
    EXPECT_EQ(second.Requests(), (std::vector<std::string>{"DarkPlaces-Quake", "FTE-Quake"}));
    EXPECT_TRUE(off.Requests().empty());
    // Newest first: the order received, read from the tail.
    EXPECT_EQ(ListOrder(), (std::vector<std::string>{"127.0.8.3", "127.0.8.3:26001",
                                                     "127.0.8.2:26001", "127.0.8.1"}));
    for (const FakeQuakeServer* s : {&a, &b, &c, &d})
        EXPECT_FALSE(s->Received().empty());
    ASSERT_EQ(Lines().size(), 4u);
    for (const auto& [address, name] :
         std::vector<std::pair<std::string, std::string>>{{"127.0.8.1", "Alpha"},
                                                          {"127.0.8.2:26001", "Beta"},
                                                          {"127.0.8.3", "Gamma"},
                                                          {"127.0.8.3:26001", "Delta"}}) {
        const int i = LineOf(address);
        ASSERT_GE(i, 0) << address;
        EXPECT_NE(Lines()[static_cast<std::size_t>(i)].find(name), std::string::npos) << address;
    }
    EXPECT_TRUE(Has(statuses, "127.0.8.100: 3 servers")) << ::testing::PrintToString(statuses);
    EXPECT_TRUE(Has(statuses, "127.0.8.101: 2 servers")) << ::testing::PrintToString(statuses);
    EXPECT_EQ(Status(), "4 total servers, 4 servers matched filter criteria.");
    ExpectIdle();
}

TEST_F(UpdateRunMastersTest, StopDuringTheWaitForAMasterEndsTheRunAtOnce) {
    FakeMaster drip("127.0.8.110");
    ASSERT_TRUE(drip.Ok());
    drip.SetMode(FakeMaster::Mode::Drip, 300);
    g_Settings.QueryResp = 2000;
    g_Settings.Master1 = 1;
    CopyText(g_Settings.MasterHost1, drip.HostText().c_str());
    // Stop is clicked once the master has been asked.
    Clock::time_point stopped{};
    auto stop = WhenThen([&] { return !drip.Requests().empty(); },
                         [&] {
                             stopped = Clock::now();
                             m_dlg->OnStart();
                         });
    m_dlg->OnStart();
    ASSERT_NE(stopped, Clock::time_point{});
    EXPECT_LT(SecondsSince(stopped), 2.0);
    EXPECT_EQ(Status(), "Aborted!");
    EXPECT_TRUE(Lines().empty());
    ExpectIdle();
}

TEST_F(UpdateRunMastersTest, MastersOffOrWithoutHostsCountAsNoSource) {
    g_Settings.Master1 = 1;
    CopyText(g_Settings.MasterHost1, "  ");
    g_Settings.Master2 = 0;
    EXPECT_FALSE(AnySourceEnabled());
    m_dlg->OnStart();
    EXPECT_EQ(Status(), "No list source is enabled. Choose one in Configure.");
    // A master whose name never resolves is passed over at once, and with
    // nothing read there is no probe pass.
    CopyText(g_Settings.MasterHost1, "master.invalid");
    EXPECT_TRUE(AnySourceEnabled());
    std::vector<std::string> statuses;
    auto watch = WatchStatus(statuses);
    const auto start = Clock::now();
    m_dlg->OnStart();
    EXPECT_LT(SecondsSince(start), 2.0);
    EXPECT_TRUE(Has(statuses, "master.invalid: host name not found"))
        << ::testing::PrintToString(statuses);
    // The lookup's failure is the run's last word, not hidden by the counts.
    EXPECT_EQ(Status(), "1 of 1 masters did not answer: master.invalid: host name not found. "
                        "0 total servers, 0 servers matched filter criteria.");
    ExpectIdle();
}

} // namespace
