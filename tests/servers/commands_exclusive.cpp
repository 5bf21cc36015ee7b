// One command at a time: while a long command pumps events, a click on any
// other command does nothing at all; through the real window, whose buttons
// and dialogs are what the clicks reach. Stop ends a pass at once.
#include "app/CommandGuard.h"
#include "platform/os/MessageBox.h"
#include "tests/common/ViewsTest.h"
#include "tests/servers/commands_window.h"
#include "tools/fixtures/FakeQuakeServer.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

using fixtures::FakeQuakeServer;

class ExclusiveCommandTest : public BrowserWindowTest {};

TEST_F(ExclusiveCommandTest, NoCommandStartsWhileAnotherRuns) {
    const std::string a80 = TestHost(80), a81 = TestHost(81), a90 = TestHost(90);
    FakeQuakeServer slow(a80, 26000, 20000);
    ASSERT_TRUE(slow.Ok());
    slow.SetLate(300);
    QTemporaryDir work;
    const std::string workDir = work.path().toStdString() + "/";
    CopyText(m_ctx.settings.WorkDir, workDir.c_str());
    // A list file that a Load would read, and lines that a Del would delete.
    {
        std::FILE* f = std::fopen((workDir + "Varn.dat").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs((a90 + "\n").c_str(), f);
        std::fclose(f);
    }
    m_ctx.servers.AddServer(a81.c_str());
    ShowProbed({a80});
    ASSERT_EQ(Lines().size(), 2u);
    m_dlg->m_ctlServerList.SetSel(LineOf(a80), true);
    ClearMessageBoxHistory();

    bool bTried = false;
    auto others = WhenThen([this] { return CommandRunning(m_ctx.commands); },
                           [&] {
                               bTried = true;
                               m_dlg->OnLoad();
                               m_dlg->OnSave();
                               m_dlg->OnDel();
                               m_dlg->OnAdd();
                               m_dlg->OnConfigure();
                               m_dlg->OnRefresh();
                               m_dlg->OnDblclkServerList();
                               RefilterList(m_ctx);
                               StartUpdateRun(m_ctx);
                           });
    m_dlg->OnRefresh();

    ASSERT_TRUE(bTried);
    // Nothing was loaded, saved, deleted, connected or asked.
    EXPECT_EQ(m_ctx.servers.GetCount(), 2);
    EXPECT_EQ(m_ctx.servers.FindServer(a90.c_str()), nullptr);
    EXPECT_NE(m_ctx.servers.FindServer(a81.c_str()), nullptr);
    EXPECT_TRUE(MessageBoxHistory().empty());
    EXPECT_FALSE(QDir(work.path() + "/id1").exists());
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Status(), "Refresh complete!");
    EXPECT_FALSE(CommandRunning(m_ctx.commands));
    ExpectIdle();
}

} // namespace

namespace {

class StopTest : public ViewsTest {};

// Silent servers hold the pass for three waits of a second; Stop must not.
TEST_F(StopTest, StopEndsTheProbePassAndLoadsPassAtOnce) {
    std::vector<std::string> addresses;
    std::vector<std::unique_ptr<FakeQuakeServer>> silent;
    for (int i = 0; i < 20; ++i) {
        addresses.push_back(TestHost(100 + i));
        silent.push_back(std::make_unique<FakeQuakeServer>(addresses.back(), 26000, 20000));
        ASSERT_TRUE(silent.back()->Ok());
        silent.back()->SetSilent();
    }
    const std::string quickAddress = TestHost(99);
    FakeQuakeServer quick(quickAddress, 26000, 20000);
    ASSERT_TRUE(quick.Ok());
    quick.SetReply("Quick", "e1m1", 1, 8);
    m_ctx.settings.QueryResp = 1000;
    QTemporaryDir work;
    const std::string workDir = work.path().toStdString() + "/";
    CopyText(m_ctx.settings.WorkDir, workDir.c_str());
    std::FILE* f = std::fopen((workDir + "Varn.dat").c_str(), "w");
    ASSERT_NE(f, nullptr);
    for (const std::string& a : addresses)
        std::fprintf(f, "%s\n", a.c_str());
    std::fprintf(f, "%s\n", quickAddress.c_str());
    std::fclose(f);

    for (const bool bLoad : {false, true}) {
        SCOPED_TRACE(bLoad ? "Load" : "probe pass");
        std::vector<std::size_t> before;
        for (const auto& server : silent)
            before.push_back(server->WaitQuiet());
        std::chrono::steady_clock::time_point stopped{};
        auto stop = WhenThen([&] { return m_views.LineCount() > 0; },
                             [&] {
                                 stopped = std::chrono::steady_clock::now();
                                 RequestStop(m_ctx);
                             });
        if (bLoad) {
            QueueMessageBoxAnswer(Answer::Ok);
            LoadList(m_ctx);
        } else {
            m_ctx.servers.RemoveAll();
            for (const std::string& a : addresses)
                m_ctx.servers.AddServer(a.c_str());
            m_ctx.servers.AddServer(quickAddress.c_str());
            // As the update run holds it.
            CCommandScope scope(m_ctx.commands);
            m_views.EnterBusy();
            ProbeAll(m_ctx, 1);
            m_views.LeaveBusy();
        }
        ASSERT_NE(stopped, std::chrono::steady_clock::time_point{});
        // Well before the silent servers' first wait of a second ran out.
        EXPECT_LT(SecondsSince(stopped), 0.5);
        // The server that answered keeps its line; a silent one whose query
        // went out was waiting on it and carries the mark, one still held by
        // the sending pace was never asked and carries none. A query sent
        // just before the Stop may still be on its way to its fixture.
        EXPECT_EQ(LineOf(quickAddress), 0);
        for (std::size_t k = 0; k < addresses.size(); ++k) {
            const bool bAsked = silent[k]->WaitQuiet() > before[k];
            EXPECT_EQ(m_ctx.servers.FindServer(addresses[k].c_str())->m_bNoResponse != 0, bAsked)
                << addresses[k];
        }
        if (bLoad) {
            EXPECT_EQ(Status(), "Aborted! 21 records read, 1 probed, 1 shown");
        }
        ExpectIdle();
        m_views.ClearLines();
        m_ctx.bStop = 0;
    }
}

} // namespace
