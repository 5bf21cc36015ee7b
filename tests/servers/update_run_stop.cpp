// Stop: pressed during the fetch of a source and during the probe pass.
#include "tests/servers/commands_window.h"
#include "tools/fixtures/FakeQuakeServer.h"
#include "tools/fixtures/TextServer.h"

namespace {

using fixtures::FakeQuakeServer;
using fixtures::TextServer;

class UpdateRunStopTest : public BrowserWindowTest {};

TEST_F(UpdateRunStopTest, StopDuringAFetchEndsTheRunAtOnce) {
    TextServer http("127.0.0.1", 0, 20000);
    ASSERT_TRUE(http.Ok());
    // The first piece arrives, the second only after a long pause.
    http.SetReply({{"127.0.3.20\n", 0}, {"127.0.3.21\n", 4000}});
    FakeQuakeServer server("127.0.3.20", 26000, 20000);
    ASSERT_TRUE(server.Ok());
    g_Settings.Http1 = 1;
    const std::string base = "http://127.0.0.1:" + std::to_string(http.Port());
    CopyText(g_Settings.UserHttp1, (base + "/slow.html").c_str());
    // A later source must not be tried once Stop was pressed.
    g_Settings.Http2 = 1;
    CopyText(g_Settings.UserHttp2, (base + "/second.html").c_str());

    bool bPressed = false;
    std::string labelWhilePressed;
    bool bButtonsHidden = false;
    QTimer::singleShot(500, [&] {
        labelWhilePressed = StartLabel();
        bButtonsHidden = !m_dlg->m_btnQuit.IsWindowVisible();
        bPressed = true;
        m_dlg->OnStart(); // the label reads "&Stop", so this is Stop
    });
    const auto start = std::chrono::steady_clock::now();
    m_dlg->OnStart();
    // Well before the second piece would have come.
    EXPECT_LT(SecondsSince(start), 3.0);

    ASSERT_TRUE(bPressed);
    EXPECT_EQ(labelWhilePressed, "&Stop");
    EXPECT_TRUE(bButtonsHidden);
    EXPECT_EQ(g_bAbort, 1);
    EXPECT_EQ(http.Connections(), 1);
    // A stopped fetch is not scanned, and no probe pass runs.
    EXPECT_EQ(g_ServerList.GetCount(), 0);
    EXPECT_TRUE(server.Received().empty());
    EXPECT_EQ(Status(), "Aborted!");
    ExpectIdle();
}

TEST_F(UpdateRunStopTest, StopDuringTheProbePassKeepsTheLinesShown) {
    TextServer http("127.0.0.1", 0, 20000);
    ASSERT_TRUE(http.Ok());
    http.SetReply("127.0.3.30\n127.0.3.31\n127.0.3.32\n");
    FakeQuakeServer s30("127.0.3.30", 26000, 20000);
    FakeQuakeServer s31("127.0.3.31", 26000, 20000);
    FakeQuakeServer s32("127.0.3.32", 26000, 20000);
    ASSERT_TRUE(s30.Ok() && s31.Ok() && s32.Ok());
    // The later servers answer slowly, so the Stop comes before they finish.
    s31.SetLate(100);
    s30.SetLate(100);
    g_Settings.Http1 = 1;
    CopyText(g_Settings.UserHttp1,
             ("http://127.0.0.1:" + std::to_string(http.Port()) + "/list.html").c_str());

    // One server at a time, in list order: stop as soon as the first line
    // shows; the newest record, 127.0.3.32, is probed first.
    g_Settings.MaxProbes = 1;
    auto stop =
        WhenThen([&] { return m_dlg->m_ctlServerList.GetCount() > 0; }, [&] { m_dlg->OnStart(); });
    m_dlg->OnStart();

    EXPECT_EQ(g_ServerList.GetCount(), 3);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(LineOf("127.0.3.32"), 0);
    EXPECT_EQ(s32.Received().size(), 1u);
    // The next server may have started in the slice in which the first
    // finished; the one after it never does.
    EXPECT_LE(s31.Received().size(), 1u);
    EXPECT_TRUE(s30.Received().empty());
    EXPECT_EQ(Status(), "Aborted!");
    ExpectIdle();
}

TEST_F(UpdateRunStopTest, TheRunningCommandNotTheLabelTellsStartFromStop) {
    // Idle, the button starts a run whatever its label reads. The one
    // source names a host that never resolves, so the run ends at once.
    g_Settings.Vornak = 1;
    for (const char* label : {"&Start", "&Stop", "odd"}) {
        g_bAbort = 0;
        m_dlg->m_btnStart.SetWindowText(label);
        SetStatus("before");
        m_dlg->OnStart();
        EXPECT_EQ(g_bAbort, 0) << label;
        EXPECT_EQ(Status(), "1 of 1 list sources failed: Servers@vornak.invalid: no answer. "
                            "0 total servers, 0 servers matched filter criteria.")
            << label;
        ExpectIdle();
    }
    g_Settings.Vornak = 0;
    // While a command runs, the same button only flags it and waits for it to
    // end; it takes up no second command.
    g_ServerList.AddServer("127.0.3.40");
    g_Settings.QueryResp = 300;
    std::string statusWhileStopped;
    auto stop = WhenThen([&] { return StartLabel() == "&Stop"; },
                         [&] {
                             SetStatus("stopping");
                             m_dlg->OnStart();
                             EXPECT_FALSE(m_dlg->m_btnStart.IsWindowEnabled());
                             statusWhileStopped = Status();
                         });
    m_dlg->OnLoad(); // no file: nothing runs, nothing to stop
    ProbeAll(0);
    m_dlg->OnRefresh();
    EXPECT_EQ(statusWhileStopped, "");
    m_dlg->m_ctlServerList.AddString("9999   0 127.0.3.40      No response",
                                     g_ServerList.FindServer("127.0.3.40")->m_id);
    m_dlg->m_ctlServerList.SetSel(0, true);
    m_dlg->OnRefresh();
    EXPECT_EQ(statusWhileStopped, "stopping");
    EXPECT_EQ(g_bAbort, 1);
    EXPECT_EQ(Status(), "Refresh aborted!");
    ExpectIdle();
}

} // namespace
