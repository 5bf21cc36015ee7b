// One command at a time: while a long command pumps events, a click on any
// other command does nothing at all.
#include "app/CommandGuard.h"
#include "platform/os/MessageBox.h"
#include "tests/servers/commands_window.h"
#include "tools/fixtures/FakeQuakeServer.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

using fixtures::FakeQuakeServer;

class ExclusiveCommandTest : public BrowserWindowTest {};

TEST_F(ExclusiveCommandTest, NoCommandStartsWhileAnotherRuns) {
    FakeQuakeServer slow("127.0.3.80", 26000, 20000);
    ASSERT_TRUE(slow.Ok());
    slow.SetLate(300);
    QTemporaryDir work;
    const std::string workDir = work.path().toStdString() + "/";
    CopyText(g_Settings.WorkDir, workDir.c_str());
    // A list file that a Load would read, and lines that a Del would delete.
    {
        std::FILE* f = std::fopen((workDir + "Varn.dat").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("127.0.3.90\n", f);
        std::fclose(f);
    }
    g_ServerList.AddServer("127.0.3.81");
    ShowProbed({"127.0.3.80"});
    ASSERT_EQ(Lines().size(), 2u);
    m_dlg->m_ctlServerList.SetSel(LineOf("127.0.3.80"), true);
    ClearMessageBoxHistory();

    bool bTried = false;
    auto others = WhenThen([] { return CommandRunning(); },
                           [&] {
                               bTried = true;
                               m_dlg->OnLoad();
                               m_dlg->OnSave();
                               m_dlg->OnDel();
                               m_dlg->OnAdd();
                               m_dlg->OnConfigure();
                               m_dlg->OnRefresh();
                               m_dlg->OnDblclkServerList();
                               RefilterList();
                               StartUpdateRun();
                           });
    m_dlg->OnRefresh();

    ASSERT_TRUE(bTried);
    // Nothing was loaded, saved, deleted, connected or asked.
    EXPECT_EQ(g_ServerList.GetCount(), 2);
    EXPECT_EQ(g_ServerList.FindServer("127.0.3.90"), nullptr);
    EXPECT_NE(g_ServerList.FindServer("127.0.3.81"), nullptr);
    EXPECT_TRUE(MessageBoxHistory().empty());
    EXPECT_FALSE(QDir(work.path() + "/id1").exists());
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Status(), "Refresh complete!");
    EXPECT_FALSE(CommandRunning());
    ExpectIdle();
}

} // namespace

namespace {

class StopTest : public BrowserWindowTest {};

// Silent servers hold the pass for three waits of a second; Stop must not.
TEST_F(StopTest, StopEndsTheProbePassAndLoadsPassAtOnce) {
    std::vector<std::unique_ptr<FakeQuakeServer>> silent;
    for (int i = 0; i < 20; ++i) {
        silent.push_back(
            std::make_unique<FakeQuakeServer>("127.0.3." + std::to_string(100 + i), 26000, 20000));
        ASSERT_TRUE(silent.back()->Ok());
        silent.back()->SetSilent();
    }
    FakeQuakeServer quick("127.0.3.99", 26000, 20000);
    ASSERT_TRUE(quick.Ok());
    quick.SetReply("Quick", "e1m1", 1, 8);
    g_Settings.QueryResp = 1000;
    QTemporaryDir work;
    const std::string workDir = work.path().toStdString() + "/";
    CopyText(g_Settings.WorkDir, workDir.c_str());
    std::FILE* f = std::fopen((workDir + "Varn.dat").c_str(), "w");
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < 20; ++i)
        std::fprintf(f, "127.0.3.%d\n", 100 + i);
    std::fputs("127.0.3.99\n", f);
    std::fclose(f);

    for (const bool bLoad : {false, true}) {
        SCOPED_TRACE(bLoad ? "Load" : "probe pass");
        std::vector<std::size_t> before;
        for (const auto& server : silent)
            before.push_back(server->Received().size());
        std::chrono::steady_clock::time_point stopped{};
        auto stop = WhenThen([&] { return m_dlg->m_ctlServerList.GetCount() > 0; },
                             [&] {
                                 stopped = std::chrono::steady_clock::now();
                                 m_dlg->OnStart();
                             });
        if (bLoad) {
            QueueMessageBoxAnswer(IDOK);
            m_dlg->OnLoad();
        } else {
            g_ServerList.RemoveAll();
            for (int i = 0; i < 20; ++i)
                g_ServerList.AddServer(("127.0.3." + std::to_string(100 + i)).c_str());
            g_ServerList.AddServer("127.0.3.99");
            // As the update run holds it, so the button is Stop.
            CCommandScope scope;
            m_dlg->EnterBusy();
            ProbeAll(1);
            m_dlg->LeaveBusy();
        }
        ASSERT_NE(stopped, std::chrono::steady_clock::time_point{});
        // Well before the silent servers' first wait of a second ran out.
        EXPECT_LT(SecondsSince(stopped), 0.5);
        // The server that answered keeps its line; a silent one whose query
        // went out was waiting on it and carries the mark, one still held by
        // the sending pace was never asked and carries none.
        EXPECT_EQ(LineOf("127.0.3.99"), 0);
        for (int i = 0; i < 20; ++i) {
            const std::string address = "127.0.3." + std::to_string(100 + i);
            const std::size_t k = static_cast<std::size_t>(i);
            const bool bAsked = silent[k]->Received().size() > before[k];
            EXPECT_EQ(g_ServerList.FindServer(address.c_str())->m_bNoResponse != 0, bAsked)
                << address;
        }
        if (bLoad) {
            EXPECT_EQ(Status(), "21 records read, 1 probed, 1 shown");
        }
        m_dlg->ClearLines();
        g_bAbort = 0;
    }
}

} // namespace
