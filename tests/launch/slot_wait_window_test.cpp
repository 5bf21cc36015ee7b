// "Join when a slot frees" on the real window offscreen against a fake
// server on loopback: offered for a full server only, by the list's menu and
// by the full server's question; the status line says it waits; Escape or
// Stop ends the wait with the window open and nothing joined; a slot that
// frees is joined as a double click would. The wait's interval is on the
// manual clock where the test moves it.
#include "app/Commands.h"
#include "app/Settings.h"
#include "app/ShowServer.h"
#include "app/SlotWait.h"
#include "app/SlotWaitRun.h"
#include "platform/os/MessageBox.h"
#include "servers/ServerList.h"
#include "tests/common/PrivateBus.h"
#include "tests/launch/LaunchSupport.h"
#include "tools/fixtures/FakeQuakeServer.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <memory>

namespace {
using fixtures::FakeQuakeServer;
using namespace std::chrono_literals;

class SlotWaitWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        OpenWindow();
        WriteWholeFile(m_work.File("game"), "#!/bin/sh\necho done > marker.txt\n");
        ::chmod(m_work.File("game").c_str(), 0755);
        g_Settings.QueryResp = 150;
    }
    bool Joined() const { return QFile::exists(QString::fromStdString(m_work.File("marker.txt"))); }
    CServerInfo* ShowFull(const std::string& address) {
        CServerInfo* info = g_ServerList.AddServer(address.c_str());
        info->m_strHostName = "Full";
        info->m_nPlayers = info->m_nMaxPlayers = 8;
        info->m_nPing = 20;
        ShowServer(info);
        const int line = m_dlg->m_ctlServerList.FindId(info->m_id);
        m_dlg->m_ctlServerList.SetSel(-1, false);
        m_dlg->m_ctlServerList.SetCaretIndex(line);
        m_dlg->m_ctlServerList.SetSel(line, true);
        return info;
    }
    bool Waiting() const { return Status().rfind("Waiting for a free slot on ", 0) == 0; }
};

TEST_F(SlotWaitWindowTest, OfferedForAFullServerAndEndedByEscapeOrStop) {
    const std::string address = TestHost(1);
    FakeQuakeServer server(address, 26000, 30000);
    ASSERT_TRUE(server.Ok());
    server.SetReply("Full", "e1m1", 8, 8);
    CServerInfo* info = ShowFull(address);

    auto offered = [&] {
        std::unique_ptr<QMenu> menu(m_dlg->CreateServerListMenu());
        const auto* action = menu->findChild<QAction*>(QStringLiteral("joinWhenSlotFrees"));
        return action && action->isEnabled();
    };
    EXPECT_TRUE(offered());
    info->m_nPlayers = 7;
    EXPECT_FALSE(offered()) << "a slot is free: a double click joins";
    info->m_nPlayers = 8;

    // Escape ends the wait, not the window.
    auto escape = WhenThen([&] { return Waiting() && server.WaitQuiet(20) >= 1; },
                           [&] { QTest::keyClick(m_dlg->ServerTable(), Qt::Key_Escape); });
    m_dlg->OnJoinWhenSlotFrees();
    EXPECT_FALSE(WaitingForSlot());
    EXPECT_EQ(Status(), "The wait for a slot on " + address + " ended.");
    EXPECT_TRUE(m_dlg->isVisible());
    EXPECT_FALSE(Joined());
    char label[32];
    m_dlg->m_btnStart.GetWindowText(label, sizeof label);
    EXPECT_STREQ(label, "&Start");

    // The full server's question offers the wait; Stop ends it.
    ClearMessageBoxHistory();
    QueueMessageBoxAnswer(IDRETRY);
    auto stop = WhenThen([&] { return WaitingForSlot(); }, [&] { m_dlg->OnStart(); });
    m_dlg->OnDblclkServerList();
    ASSERT_EQ(MessageBoxHistory().size(), 1u);
    EXPECT_FALSE(WaitingForSlot());
    EXPECT_EQ(Status(), "The wait for a slot on " + address + " ended.");
    EXPECT_FALSE(Joined());
}

TEST_F(SlotWaitWindowTest, ASlotThatFreesIsJoinedAsADoubleClickWould) {
    const std::string address = TestHost(1);
    FakeQuakeServer server(address, 26000, 30000);
    ASSERT_TRUE(server.Ok());
    server.SetReply("Full", "e1m1", 8, 8);
    const CServerInfo* info = ShowFull(address);
    CManualPacedClock clock;
    // Each answer of a full server is followed by a walk of its players,
    // paced on the clock: the clock runs on as the wait pumps events, never
    // faster than the real one, so that a reply slowed by a busy machine
    // still comes well within its waits.
    g_Settings.QueryResp = 1000;
    QTimer tick;
    tick.callOnTimeout([&] { clock.Advance(1ms); });
    tick.start(1);

    // The first answer finds it full; someone leaves before the next one.
    auto leave = WhenThen(
        [&] {
            return Status() == "Waiting for a free slot on " + address +
                                   ": 8 of 8 players. Stop or Escape ends the wait.";
        },
        [&] {
            server.SetReply("Full", "e1m1", 7, 8);
            clock.Advance(CSlotWaitRun::kInterval);
        });
    EXPECT_FALSE(JoinWhenSlotFrees(info->m_id, clock));
    EXPECT_TRUE(MessageBoxHistory().empty()) << "a free slot asks nothing";
    EXPECT_TRUE(Joined());
    const std::string script = ReadWholeFile(m_work.File("id1/Varn.cfg"));
    EXPECT_NE(script.find(address), std::string::npos) << script;
    EXPECT_EQ(info->m_nPlayers, 7);
}

} // namespace
