// Refresh: the selected servers are probed again.
#include "app/LineRecord.h"
#include "platform/os/MessageBox.h"
#include "servers/ServerOrder.h"
#include "tests/common/ViewsTest.h"
#include "tools/fixtures/FakeQuakeServer.h"

#include <iterator>
#include <memory>

namespace {

using fixtures::FakeQuakeServer;

// Fake servers are probed once to fill the list, then their replies or the filter are changed,
// lines are selected, the caret is set and RefreshSelected runs. Selection decides which servers
// are asked again, while the caret decides which line, if one, ends up selected. Lines and records
// are checked apart, because a server can lose its line and still stay in the store.
class RefreshTest : public ViewsTest {};

TEST_F(RefreshTest, CaretLineComesBackSelectedAndFailingServersGo) {
    const std::string a40 = TestHost(40), a41 = TestHost(41), a42 = TestHost(42);
    FakeQuakeServer s40(a40, 26000, 20000);
    FakeQuakeServer s41(a41, 26000, 20000);
    FakeQuakeServer s42(a42, 26000, 20000);
    ASSERT_TRUE(s40.Ok() && s41.Ok() && s42.Ok());
    s40.SetReply("Forty", "e1m1", 1, 8);
    s41.SetReply("FortyOne", "e1m2", 2, 8);
    s42.SetReply("FortyTwo", "e1m3", 3, 8);
    ShowProbed({a40, a41, a42});
    ASSERT_EQ(Lines().size(), 3u);

    // The second is now full and the third on another map.
    s41.SetReply("FortyOne", "e1m2", 8, 8);
    s42.SetReply("FortyTwo", "e2m2", 3, 8);
    // Turned on only after the first pass, so all three servers get a line to select; the refresh
    // then finds the second at 8 of 8 and drops its line, though its record stays.
    m_ctx.settings.ServFull = 1;
    Select(a41);
    Select(a42);
    m_views.SetCaret(LineOf(a42));
    // Taken after the first pass, so the count already holds that pass's queries and any later
    // increase could only come from the refresh.
    const std::size_t queries40 = s40.WaitQuiet();

    RefreshSelected(m_ctx);

    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(LineOf(a41), -1);
    EXPECT_NE(m_ctx.servers.FindServer(a41.c_str()), nullptr);
    const int i42 = LineOf(a42);
    ASSERT_GE(i42, 0);
    EXPECT_NE(Lines()[static_cast<std::size_t>(i42)].find("e2m2"), std::string::npos);
    // Both lines were selected before, but only the one that had the caret is selected again.
    EXPECT_EQ(m_views.SelectedLines(), std::vector<int>{i42});
    // Unselected servers are not probed.
    EXPECT_EQ(s40.WaitQuiet(), queries40);
    EXPECT_EQ(Status(), "Refresh complete!");
    EXPECT_TRUE(m_views.IsCommandEnabled(CommandButton::Refresh));
    EXPECT_TRUE(m_views.IsCommandEnabled(CommandButton::Del));
    ExpectIdle();
}

TEST_F(RefreshTest, CaretServerStaysSelectedWhenLaterLinesSortAboveIt) {
    // Sorted by name, so the order does not hang on the pings, which an echo
    // socket measures and its absence leaves.
    m_views.m_column = SortColumn::Name;
    struct Server {
        std::string address;
        const char* before;
        const char* after; // the name the refresh brings
        bool bSelected;
        int lateMs; // the refresh's reply comes this much later
    };
    const Server servers[] = {
        {TestHost(60), "Delta", "Delta", false, 0},
        {TestHost(61), "Bravo", "Bravo", true, 0}, // the caret's
        {TestHost(62), "Charlie", "Alpha", true, 150},
        {TestHost(63), "Foxtrot", "Able", true, 250},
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
    ASSERT_EQ(LineOf(servers[1].address), 0);
    for (std::size_t i = 0; i < std::size(servers); ++i) {
        fakes[i]->SetReply(servers[i].after, "e1m1", 1, 8);
        if (servers[i].lateMs > 0)
            fakes[i]->SetLate(servers[i].lateMs);
        if (servers[i].bSelected)
            Select(servers[i].address);
    }
    m_views.SetCaret(LineOf(servers[1].address));
    m_ctx.settings.QueryResp = 300; // the late replies come within the first wait

    RefreshSelected(m_ctx);

    // The caret's line is shown first; the two that answer later go above it.
    std::vector<std::string> order;
    for (int i = 0; i < m_views.LineCount(); ++i)
        order.emplace_back(ServerText(m_views.RecordOfLine(i)->m_addr));
    const std::vector<std::string> expected = {servers[3].address, servers[2].address,
                                               servers[1].address, servers[0].address};
    ASSERT_EQ(order, expected);
    EXPECT_EQ(m_views.SelectedLines(), std::vector<int>{2});
    EXPECT_EQ(Status(), "Refresh complete!");
    EXPECT_TRUE(m_views.IsCommandEnabled(CommandButton::Refresh));
    ExpectIdle();
}

TEST_F(RefreshTest, CaretOnAnUnselectedLineLeavesNothingSelected) {
    const std::string a43 = TestHost(43), a44 = TestHost(44);
    FakeQuakeServer s43(a43, 26000, 20000);
    FakeQuakeServer s44(a44, 26000, 20000);
    ASSERT_TRUE(s43.Ok() && s44.Ok());
    ShowProbed({a43, a44});
    Select(a43);
    m_views.SetCaret(LineOf(a44));
    // Both buttons are switched on by hand so that finding them off afterwards shows that the
    // refresh did it. The refreshed server did not have the caret, so nothing is reselected and
    // neither button has a line to act on.
    m_views.EnableCommand(CommandButton::Refresh, true);
    m_views.EnableCommand(CommandButton::Del, true);

    RefreshSelected(m_ctx);

    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_TRUE(m_views.SelectedLines().empty());
    EXPECT_FALSE(m_views.IsCommandEnabled(CommandButton::Refresh));
    EXPECT_FALSE(m_views.IsCommandEnabled(CommandButton::Del));
    EXPECT_EQ(Status(), "Refresh complete!");
}

TEST_F(RefreshTest, StopDuringRefreshLeavesTheRestOut) {
    const std::string a45 = TestHost(45), a46 = TestHost(46);
    FakeQuakeServer s45(a45, 26000, 20000);
    FakeQuakeServer s46(a46, 26000, 20000);
    ASSERT_TRUE(s45.Ok() && s46.Ok());
    ShowProbed({a45, a46});
    m_views.SetSelected(0, true);
    m_views.SetSelected(1, true);
    // Replaces whatever status the first pass left, so a text beginning with "Probing" can only
    // come from the refresh and the stop cannot fire early.
    ShowStatus(m_ctx, "ready");
    // Stop once the lines are out and the servers are being probed.
    auto stop =
        WhenThen([&] { return Status().rfind("Probing", 0) == 0; }, [this] { RequestStop(m_ctx); });

    RefreshSelected(m_ctx);

    // The selected lines are taken out before probing starts, so a stop at that point leaves the
    // list empty while both records remain in the store.
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(m_ctx.servers.GetCount(), 2);
    EXPECT_EQ(Status(), "Refresh aborted!");
    ExpectIdle();
}

TEST_F(RefreshTest, NothingSelectedShowsMessage106) {
    ShowUnprobed({TestHost(47)});
    ShowStatus(m_ctx, "unchanged");
    // With no selection the command must return before it touches the list or the status; the
    // message box is its only effect.
    RefreshSelected(m_ctx);
    ASSERT_EQ(MessageBoxHistory().size(), 1u);
    EXPECT_EQ(MessageBoxHistory()[0].text, "You haven't selected any servers yet!");
    EXPECT_EQ(MessageBoxHistory()[0].caption, "varn");
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Status(), "unchanged");
    ExpectIdle();
}

} // namespace
