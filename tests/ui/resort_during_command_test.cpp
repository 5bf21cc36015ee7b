// A click on a heading while a command's driver serves the window's events,
// or just as a command ends, sorts the lines again under it; the command
// still works on the servers it was given and selects their lines, not
// whatever moved to their old places.
#include "app/Context.h"
#include "app/LineRecord.h"
#include "app/Settings.h"
#include "app/ShowServer.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "tools/fixtures/FakeQuakeServer.h"
#include "ui/BrowserDlg.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using fixtures::FakeQuakeServer;

// By ping, the window's first order, they run one way; by name the other.
struct Server {
    int host;
    int ping;
    const char* name;
};
const Server kServers[] = {
    {1, 10, "Echo"}, {2, 20, "Delta"}, {3, 30, "Charlie"}, {4, 40, "Bravo"}, {5, 50, "Alpha"},
};

class ResortDuringCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(m_ctx);
        m_profile = std::make_unique<ScopedProfile>();
        m_ctx.settings.NbrPings = 1;
        m_ctx.settings.PingResp = 150;
        m_ctx.settings.QueryResp = 150;
        m_dlg = std::make_unique<CBrowserDlg>(m_ctx);
        m_dlg->OnInitDialog();
        m_dlg->show();
        QApplication::processEvents();
        for (const Server& s : kServers) {
            const std::string address = TestHost(s.host);
            m_fakes.push_back(std::make_unique<FakeQuakeServer>(address, 26000, 20000));
            m_fakes.back()->SetReply(s.name, "e1m1", 1, 8);
            m_ctx.servers.AddServer(address.c_str());
            CServerInfo* r = m_ctx.servers.FindServer(address.c_str());
            r->m_nPing = s.ping;
            r->m_strHostName = s.name;
            r->m_strMapName = "e1m1";
            r->m_nPlayers = 1;
            r->m_nMaxPlayers = 8;
            ShowServer(m_ctx, r);
        }
        // The clicks below reach a window that is active, as a user's do.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get()));
    }
    void TearDown() override {
        m_dlg.reset();
        m_fakes.clear();
        ResetProgramState(m_ctx);
        m_profile.reset();
    }
    int LineOf(int host) const {
        const CServerInfo* r = m_ctx.servers.FindServer(TestHost(host).c_str());
        return r ? m_dlg->m_ctlServerList.FindId(r->m_id) : -1;
    }
    std::vector<int> Hosts(const std::vector<int>& lines) const {
        std::vector<int> hosts;
        for (const int line : lines)
            for (const Server& s : kServers)
                if (line == LineOf(s.host))
                    hosts.push_back(s.host);
        return hosts;
    }
    std::vector<int> Order() const {
        std::vector<int> lines;
        for (int i = 0; i < m_dlg->LineCount(); ++i)
            lines.push_back(i);
        return Hosts(lines);
    }
    // A real click on the heading, where it stands now.
    void ClickHeading(SortColumn column) {
        QHeaderView* header = m_dlg->ServerTable()->horizontalHeader();
        const int n = static_cast<int>(column);
        const QPoint at(header->sectionViewportPosition(n) + header->sectionSize(n) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    void Choose(const std::vector<int>& hosts, int caret) {
        for (const int host : hosts)
            m_dlg->m_ctlServerList.SetSel(LineOf(host), true);
        m_dlg->m_ctlServerList.SetCaretIndex(LineOf(caret));
    }

    std::unique_ptr<ScopedProfile> m_profile;
    CVarnContext m_ctx;
    std::unique_ptr<CBrowserDlg> m_dlg;
    std::vector<std::unique_ptr<FakeQuakeServer>> m_fakes;
};

TEST_F(ResortDuringCommandTest, RefreshProbesAndReselectsTheChosenServersAfterANewOrder) {
    for (const auto& fake : m_fakes)
        ASSERT_TRUE(fake->Ok());
    ASSERT_EQ(Order(), (std::vector<int>{1, 2, 3, 4, 5}));
    Choose({2, 4}, 4);
    // Once the chosen lines are out and their probes run, a click sorts by
    // name: the line that was second is fourth now, and the second is
    // another server's.
    auto click =
        WhenThen([&] { return m_dlg->LineCount() == 3; }, [&] { ClickHeading(SortColumn::Name); });

    m_dlg->OnRefresh();

    EXPECT_EQ(m_ctx.settings.SortColumn, static_cast<int>(SortColumn::Name)) << "the click came";
    EXPECT_EQ(Order(), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(Hosts(m_dlg->SelectedLines()), std::vector<int>{4}) << "the caret's server alone";
    for (const Server& s : kServers) {
        SCOPED_TRACE(s.name);
        const bool bChosen = s.host == 2 || s.host == 4;
        EXPECT_EQ(m_fakes[static_cast<std::size_t>(s.host - 1)]->WaitQuiet() > 0, bChosen);
    }
}

TEST_F(ResortDuringCommandTest,
       DelHandsTheSelectionToTheLineAfterTheFirstDeletedOneAfterANewOrder) {
    Choose({1, 3}, 3);
    // A click that comes as Del ends sorts by name, which puts another
    // server where the first deleted line was.
    auto click =
        WhenThen([&] { return m_dlg->LineCount() == 3; }, [&] { ClickHeading(SortColumn::Name); });

    m_dlg->OnDel();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_ctx.settings.SortColumn == static_cast<int>(SortColumn::Name); }, 20000))
        << "the click came";

    ASSERT_EQ(m_ctx.settings.SortColumn, static_cast<int>(SortColumn::Name)) << "the click came";
    EXPECT_EQ(Order(), (std::vector<int>{5, 4, 2}));
    EXPECT_EQ(Hosts(m_dlg->SelectedLines()), std::vector<int>{2});
    EXPECT_EQ(m_dlg->CaretLine(), LineOf(2));
    EXPECT_EQ(m_ctx.servers.FindServer(TestHost(1).c_str()), nullptr);
    EXPECT_EQ(m_ctx.servers.FindServer(TestHost(3).c_str()), nullptr);
}

} // namespace
