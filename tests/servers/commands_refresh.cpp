// Refresh: the selected servers are probed again.
#include "app/LineRecord.h"
#include "platform/os/MessageBox.h"
#include "servers/ServerOrder.h"
#include "tests/servers/commands_window.h"
#include "tools/fixtures/FakeQuakeServer.h"

#include <iterator>
#include <memory>

namespace {

using fixtures::FakeQuakeServer;

class RefreshTest : public BrowserWindowTest {};

TEST_F(RefreshTest, CaretLineComesBackSelectedAndFailingServersGo) {
    FakeQuakeServer s40("127.0.3.40", 26000, 20000);
    FakeQuakeServer s41("127.0.3.41", 26000, 20000);
    FakeQuakeServer s42("127.0.3.42", 26000, 20000);
    ASSERT_TRUE(s40.Ok() && s41.Ok() && s42.Ok());
    s40.SetReply("Forty", "e1m1", 1, 8);
    s41.SetReply("FortyOne", "e1m2", 2, 8);
    s42.SetReply("FortyTwo", "e1m3", 3, 8);
    ShowProbed({"127.0.3.40", "127.0.3.41", "127.0.3.42"});
    ASSERT_EQ(Lines().size(), 3u);

    // 127.0.3.41 is now full and 127.0.3.42 on another map.
    s41.SetReply("FortyOne", "e1m2", 8, 8);
    s42.SetReply("FortyTwo", "e2m2", 3, 8);
    g_Settings.ServFull = 1;
    m_dlg->m_ctlServerList.SetSel(LineOf("127.0.3.41"), true);
    m_dlg->m_ctlServerList.SetSel(LineOf("127.0.3.42"), true);
    m_dlg->m_ctlServerList.SetCaretIndex(LineOf("127.0.3.42"));
    const std::size_t queries40 = s40.Received().size();

    m_dlg->OnRefresh();

    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(LineOf("127.0.3.41"), -1);
    EXPECT_NE(g_ServerList.FindServer("127.0.3.41"), nullptr);
    const int i42 = LineOf("127.0.3.42");
    ASSERT_GE(i42, 0);
    EXPECT_NE(Lines()[static_cast<std::size_t>(i42)].find("e2m2"), std::string::npos);
    EXPECT_TRUE(m_dlg->m_ctlServerList.GetSel(i42));
    EXPECT_FALSE(m_dlg->m_ctlServerList.GetSel(LineOf("127.0.3.40")));
    EXPECT_EQ(m_dlg->m_ctlServerList.GetSelCount(), 1);
    // Unselected servers are not probed.
    EXPECT_EQ(s40.Received().size(), queries40);
    EXPECT_EQ(Status(), "Refresh complete!");
    EXPECT_TRUE(m_dlg->m_btnRefresh.IsWindowEnabled());
    EXPECT_TRUE(m_dlg->m_btnDel.IsWindowEnabled());
    ExpectIdle();
}

TEST_F(RefreshTest, CaretServerStaysSelectedWhenLaterLinesSortAboveIt) {
    // Sorted by name, so the order does not hang on the pings, which an echo
    // socket measures and its absence leaves.
    m_dlg->SortBy(SortColumn::Name);
    struct Server {
        const char* address;
        const char* before;
        const char* after; // the name the refresh brings
        bool bSelected;
        int lateMs; // the refresh's reply comes this much later
    };
    const Server servers[] = {
        {"127.0.3.60", "Delta", "Delta", false, 0},
        {"127.0.3.61", "Bravo", "Bravo", true, 0}, // the caret's
        {"127.0.3.62", "Charlie", "Alpha", true, 150},
        {"127.0.3.63", "Foxtrot", "Able", true, 250},
    };
    std::vector<std::unique_ptr<FakeQuakeServer>> fakes;
    std::vector<std::string> addresses;
    for (const Server& s : servers) {
        fakes.push_back(std::make_unique<FakeQuakeServer>(s.address, 26000, 20000));
        ASSERT_TRUE(fakes.back()->Ok()) << s.address;
        fakes.back()->SetReply(s.before, "e1m1", 1, 8);
        addresses.emplace_back(s.address);
    }
    ShowProbed(addresses);
    ASSERT_EQ(Lines().size(), 4u);
    ASSERT_EQ(LineOf("127.0.3.61"), 0);
    for (std::size_t i = 0; i < std::size(servers); ++i) {
        fakes[i]->SetReply(servers[i].after, "e1m1", 1, 8);
        if (servers[i].lateMs > 0)
            fakes[i]->SetLate(servers[i].lateMs);
        if (servers[i].bSelected)
            m_dlg->m_ctlServerList.SetSel(LineOf(servers[i].address), true);
    }
    m_dlg->m_ctlServerList.SetCaretIndex(LineOf("127.0.3.61"));
    g_Settings.QueryResp = 300; // the late replies come within the first wait

    m_dlg->OnRefresh();

    // The caret's line is shown first; the two that answer later go above it.
    std::vector<std::string> order;
    for (int i = 0; i < m_dlg->LineCount(); ++i)
        order.emplace_back(ServerText(RecordOfLine(*m_dlg, i)->m_addr));
    const std::vector<std::string> expected = {"127.0.3.63", "127.0.3.62", "127.0.3.61",
                                               "127.0.3.60"};
    ASSERT_EQ(order, expected);
    EXPECT_TRUE(m_dlg->m_ctlServerList.GetSel(2));
    EXPECT_EQ(m_dlg->m_ctlServerList.GetSelCount(), 1);
    EXPECT_EQ(Status(), "Refresh complete!");
    EXPECT_TRUE(m_dlg->m_btnRefresh.IsWindowEnabled());
    ExpectIdle();
}

TEST_F(RefreshTest, CaretOnAnUnselectedLineLeavesNothingSelected) {
    FakeQuakeServer s43("127.0.3.43", 26000, 20000);
    FakeQuakeServer s44("127.0.3.44", 26000, 20000);
    ASSERT_TRUE(s43.Ok() && s44.Ok());
    ShowProbed({"127.0.3.43", "127.0.3.44"});
    m_dlg->m_ctlServerList.SetSel(LineOf("127.0.3.43"), true);
    m_dlg->m_ctlServerList.SetCaretIndex(LineOf("127.0.3.44"));

    m_dlg->OnRefresh();

    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(m_dlg->m_ctlServerList.GetSelCount(), 0);
    EXPECT_FALSE(m_dlg->m_btnRefresh.IsWindowEnabled());
    EXPECT_FALSE(m_dlg->m_btnDel.IsWindowEnabled());
    EXPECT_EQ(Status(), "Refresh complete!");
}

TEST_F(RefreshTest, StopDuringRefreshLeavesTheRestOut) {
    FakeQuakeServer s45("127.0.3.45", 26000, 20000);
    FakeQuakeServer s46("127.0.3.46", 26000, 20000);
    ASSERT_TRUE(s45.Ok() && s46.Ok());
    ShowProbed({"127.0.3.45", "127.0.3.46"});
    m_dlg->m_ctlServerList.SetSel(0, true);
    m_dlg->m_ctlServerList.SetSel(1, true);
    SetStatus("ready");
    // Stop once the lines are out and the servers are being probed.
    auto stop =
        WhenThen([&] { return Status().rfind("Probing", 0) == 0; }, [&] { m_dlg->OnStart(); });

    m_dlg->OnRefresh();

    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(g_ServerList.GetCount(), 2);
    EXPECT_EQ(Status(), "Refresh aborted!");
    ExpectIdle();
}

TEST_F(RefreshTest, NothingSelectedShowsMessage106) {
    g_ServerList.AddServer("127.0.3.47");
    m_dlg->m_ctlServerList.AddString("9999   0 127.0.3.47      No response",
                                     g_ServerList.FindServer("127.0.3.47")->m_id);
    SetStatus("unchanged");
    m_dlg->OnRefresh();
    ASSERT_EQ(MessageBoxHistory().size(), 1u);
    EXPECT_EQ(MessageBoxHistory()[0].text, "You haven't selected any servers yet!");
    EXPECT_EQ(MessageBoxHistory()[0].caption, "varn");
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Status(), "unchanged");
    ExpectIdle();
}

} // namespace
