// "Join when a slot frees" on the real window offscreen against a fake
// server on loopback: offered for a full server only, by the list's menu and
// by the full server's question; the wait runs beside the window, whose
// buttons keep their work and no command runs meanwhile; the status line and
// the server's row say it waits; Escape or the menu's Stop waiting ends it
// with nothing joined; a slot that frees is joined as a double click would.
#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/Settings.h"
#include "app/ShowServer.h"
#include "app/SlotWait.h"
#include "platform/os/MessageBox.h"
#include "servers/ServerList.h"
#include "tests/launch/LaunchSupport.h"
#include "tools/fixtures/FakeQuakeServer.h"
#include "ui/SlotWaiter.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <sys/stat.h>

#include <memory>

namespace {
using fixtures::FakeQuakeServer;

// Generous: a machine with every core busy still answers well within it.
constexpr int kLimitMs = 30000;

class SlotWaitWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        OpenWindow();
        WriteWholeFile(m_work.File("game"), "#!/bin/sh\necho done > marker.txt\n");
        ::chmod(m_work.File("game").c_str(), 0755);
        m_ctx.settings.QueryResp = 300;
    }
    bool Joined() const { return QFile::exists(QString::fromStdString(m_work.File("marker.txt"))); }
    CServerInfo* ShowFull(const std::string& address) {
        CServerInfo* info = m_ctx.servers.AddServer(address.c_str());
        info->m_strHostName = "Full";
        info->m_nPlayers = info->m_nMaxPlayers = 8;
        info->m_nPing = 20;
        ShowServer(m_ctx, info);
        const int line = m_dlg->m_ctlServerList.FindId(info->m_id);
        m_dlg->m_ctlServerList.SetSel(-1, false);
        m_dlg->m_ctlServerList.SetCaretIndex(line);
        m_dlg->m_ctlServerList.SetSel(line, true);
        return info;
    }
    bool Waiting() const { return Status().rfind("Waiting for a free slot on ", 0) == 0; }
    QAction* MenuEntry(const char* name) {
        delete m_menu; // null once the window took it along
        m_menu = m_dlg->CreateServerListMenu();
        return m_menu->findChild<QAction*>(QString::fromLatin1(name));
    }
    QModelIndex NameCell(const CServerInfo* info) const {
        return m_dlg->ServerTable()->model()->index(m_dlg->m_ctlServerList.FindId(info->m_id),
                                                    static_cast<int>(SortColumn::Name));
    }
    // While the wait runs, the window is the browser it was.
    void ExpectBrowsable(const CServerInfo* info) {
        EXPECT_FALSE(CommandRunning(m_ctx.commands));
        for (const char* name : {"start", "configure", "add", "load", "quit"}) {
            auto* button = m_dlg->findChild<QPushButton*>(QString::fromLatin1(name));
            EXPECT_TRUE(button->isVisible() && button->isEnabled()) << name;
        }
        EXPECT_EQ(m_dlg->findChild<QPushButton*>(QStringLiteral("start"))->text(),
                  QStringLiteral("&Start"));
        EXPECT_TRUE(NameCell(info).data().toString().startsWith(QStringLiteral("(waiting")));
        EXPECT_TRUE(NameCell(info).data(Qt::FontRole).value<QFont>().italic());
        EXPECT_TRUE(m_dlg->LineMarks(NameCell(info).row()).contains(QStringLiteral("Waiting")));
        EXPECT_TRUE(MenuEntry("stopSlotWait")->isVisible());
        EXPECT_TRUE(MenuEntry("stopSlotWait")->isEnabled());
    }
    void ExpectEnded(const CServerInfo* info, const std::string& address) {
        EXPECT_EQ(m_dlg->SlotWait()->Waited(), kNoServer);
        EXPECT_EQ(Status(), "The wait for a slot on " + address + " ended.");
        EXPECT_TRUE(m_dlg->isVisible());
        EXPECT_FALSE(Joined());
        EXPECT_EQ(NameCell(info).data().toString(), QStringLiteral("Full"));
        EXPECT_FALSE(MenuEntry("stopSlotWait")->isVisible());
    }

    QPointer<QMenu> m_menu;
};

TEST_F(SlotWaitWindowTest, RunsBesideTheBrowsableWindowAndEndsByEscapeOrItsStopEntry) {
    const std::string address = TestHost(1);
    FakeQuakeServer server(address, 26000, 30000);
    ASSERT_TRUE(server.Ok());
    server.SetReply("Full", "e1m1", 8, 8);
    CServerInfo* info = ShowFull(address);

    EXPECT_TRUE(MenuEntry("joinWhenSlotFrees")->isEnabled());
    EXPECT_FALSE(MenuEntry("stopSlotWait")->isVisible());
    info->m_nPlayers = 7;
    EXPECT_FALSE(MenuEntry("joinWhenSlotFrees")->isEnabled())
        << "a slot is free: a double click joins";
    info->m_nPlayers = 8;

    struct Case {
        const char* how;
        bool bByQuestion; // the full server's question starts it, else the menu
        bool bByEscape;   // Escape ends it, else the menu's entry
    };
    for (const Case c : {Case{"menu, then Escape", false, true},
                         Case{"question, then Stop waiting", true, false}}) {
        SCOPED_TRACE(c.how);
        const std::size_t before = server.AllArrivals().size();
        if (c.bByQuestion) {
            ClearMessageBoxHistory();
            QueueMessageBoxAnswer(Answer::WaitForSlot);
            m_dlg->OnDblclkServerList();
            ASSERT_EQ(MessageBoxHistory().size(), 1u);
        } else {
            MenuEntry("joinWhenSlotFrees")->trigger();
            ASSERT_TRUE(
                PumpUntil([&] { return m_dlg->SlotWait()->Waited() != kNoServer; }, kLimitMs));
        }
        EXPECT_EQ(m_dlg->SlotWait()->Waited(), info->m_id);
        EXPECT_TRUE(Waiting()) << Status();
        ASSERT_TRUE(PumpUntil([&] { return server.AllArrivals().size() > before; }, kLimitMs))
            << "the server is asked again";
        ExpectBrowsable(info);
        if (c.bByEscape) {
            QTest::keyClick(m_dlg->ServerTable(), Qt::Key_Escape);
        } else {
            MenuEntry("stopSlotWait")->trigger();
            PumpUntil([&] { return m_dlg->SlotWait()->Waited() == kNoServer; }, kLimitMs);
        }
        ExpectEnded(info, address);
    }
}

TEST_F(SlotWaitWindowTest, ASlotThatFreesIsJoinedAsADoubleClickWould) {
    const std::string address = TestHost(1);
    FakeQuakeServer server(address, 26000, 30000);
    ASSERT_TRUE(server.Ok());
    server.SetReply("Full up", "e1m1", 8, 8);
    const CServerInfo* info = ShowFull(address);

    // The first answer finds it full; someone leaves before the next one.
    auto leave = WhenThen(
        [&] {
            return info->m_strHostName == "Full up" &&
                   Status() == "Waiting for a free slot on " + address +
                                   ": 8 of 8 players. Escape or Stop waiting ends the wait.";
        },
        [&] { server.SetReply("Full", "e1m1", 7, 8); });
    m_dlg->OnJoinWhenSlotFrees();
    EXPECT_FALSE(CommandRunning(m_ctx.commands)) << "the wait is no command";
    ASSERT_TRUE(PumpUntil([&] { return Joined(); }, kLimitMs)) << Status();
    EXPECT_TRUE(MessageBoxHistory().empty()) << "a free slot asks nothing";
    const std::string script = ReadWholeFile(m_work.File("id1/Varn.cfg"));
    EXPECT_NE(script.find(address), std::string::npos) << script;
    EXPECT_EQ(info->m_nPlayers, 7);
    EXPECT_EQ(m_dlg->SlotWait()->Waited(), kNoServer);
}

} // namespace

namespace {
TEST_F(SlotWaitWindowTest, ASlotThatFreesWhileACommandRunsIsJoinedOnceItHasEnded) {
    const std::string address = TestHost(1);
    FakeQuakeServer server(address, 26000, 30000);
    ASSERT_TRUE(server.Ok());
    server.SetReply("Full", "e1m1", 7, 8);
    const CServerInfo* info = ShowFull(address);
    m_dlg->OnJoinWhenSlotFrees();
    {
        // A command that runs while the answer comes: the game would start
        // under it.
        CCommandScope command(m_ctx.commands);
        ASSERT_TRUE(command);
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->SlotWait()->Waited() == kNoServer; }, kLimitMs));
        EXPECT_EQ(info->m_nPlayers, 7);
        QApplication::processEvents();
        EXPECT_FALSE(Joined()) << "joined while a command ran";
    }
    EXPECT_TRUE(PumpUntil([&] { return Joined(); }, kLimitMs)) << Status();
}
} // namespace
