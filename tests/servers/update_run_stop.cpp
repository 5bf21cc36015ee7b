// Stop: pressed during the fetch of a source and during the probe pass.
#include "tests/common/ViewsTest.h"
#include "tests/servers/commands_window.h"
#include "tools/fixtures/FakeQuakeServer.h"
#include "tools/fixtures/TextServer.h"

namespace {

using fixtures::FakeQuakeServer;
using fixtures::TextServer;

class UpdateRunStopTest : public ViewsTest {};

TEST_F(UpdateRunStopTest, StopDuringAFetchEndsTheRunAtOnce) {
    TextServer http("127.0.0.1", 0, 20000);
    ASSERT_TRUE(http.Ok());
    const std::string a20 = TestHost(20), a21 = TestHost(21);
    // The first piece arrives, the second only after a long pause.
    http.SetReply({{a20 + "\n", 0}, {a21 + "\n", 4000}});
    FakeQuakeServer server(a20, 26000, 20000);
    ASSERT_TRUE(server.Ok());
    m_ctx.settings.Http1 = 1;
    const std::string base = "http://127.0.0.1:" + std::to_string(http.Port());
    CopyText(m_ctx.settings.UserHttp1, (base + "/slow.html").c_str());
    // Every source is asked at once, and Stop ends them all.
    m_ctx.settings.Http2 = 1;
    CopyText(m_ctx.settings.UserHttp2, (base + "/second.html").c_str());

    bool bPressed = false;
    bool bBusyWhilePressed = false;
    QTimer::singleShot(500, [&] {
        bBusyWhilePressed = m_views.m_bBusy;
        bPressed = true;
        RequestStop(m_ctx);
    });
    const auto start = std::chrono::steady_clock::now();
    StartUpdateRun(m_ctx);
    // Well before the second piece would have come.
    EXPECT_LT(SecondsSince(start), 3.0);

    ASSERT_TRUE(bPressed);
    EXPECT_TRUE(bBusyWhilePressed);
    EXPECT_EQ(m_ctx.bStop, 1);
    // A stopped fetch is not scanned, and no probe pass runs.
    EXPECT_EQ(m_ctx.servers.GetCount(), 0);
    EXPECT_EQ(server.WaitQuiet(), 0u);
    EXPECT_EQ(Status(), "Aborted!");
    ExpectIdle();
}

TEST_F(UpdateRunStopTest, StopDuringTheProbePassKeepsTheLinesShown) {
    const std::string a30 = TestHost(30), a31 = TestHost(31), a32 = TestHost(32);
    TextServer http("127.0.0.1", 0, 20000);
    ASSERT_TRUE(http.Ok());
    http.SetReply(a30 + "\n" + a31 + "\n" + a32 + "\n");
    FakeQuakeServer s30(a30, 26000, 20000);
    FakeQuakeServer s31(a31, 26000, 20000);
    FakeQuakeServer s32(a32, 26000, 20000);
    ASSERT_TRUE(s30.Ok() && s31.Ok() && s32.Ok());
    // The later servers answer slowly, so the Stop comes before they finish.
    s31.SetLate(100);
    s30.SetLate(100);
    m_ctx.settings.Http1 = 1;
    CopyText(m_ctx.settings.UserHttp1,
             ("http://127.0.0.1:" + std::to_string(http.Port()) + "/list.html").c_str());

    // One server at a time, in list order: stop as soon as the first line
    // shows; the newest record, the third listed, is probed first.
    m_ctx.settings.MaxProbes = 1;
    auto stop = WhenThen([&] { return m_views.LineCount() > 0; }, [this] { RequestStop(m_ctx); });
    StartUpdateRun(m_ctx);

    EXPECT_EQ(m_ctx.servers.GetCount(), 3);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(LineOf(a32), 0);
    EXPECT_EQ(s32.WaitQuiet(), 1u);
    // The next server may have started in the slice in which the first
    // finished; the one after it never does.
    EXPECT_LE(s31.WaitQuiet(), 1u);
    EXPECT_EQ(s30.WaitQuiet(), 0u);
    EXPECT_EQ(Status(), "Aborted!");
    ExpectIdle();
}

} // namespace

namespace {

// Through the real window: its one button reads Start or Stop, and the
// label alone decides nothing.
class StartStopButtonTest : public BrowserWindowTest {};

TEST_F(StartStopButtonTest, TheRunningCommandNotTheLabelTellsStartFromStop) {
    // Idle, the button starts a run whatever its label reads. The one
    // source names a host that never resolves, so the run ends at once.
    m_ctx.settings.Vornak = 1;
    for (const char* label : {"&Start", "&Stop", "odd"}) {
        m_ctx.bStop = 0;
        m_dlg->m_btnStart.SetWindowText(label);
        ShowStatus(m_ctx, "before");
        m_dlg->OnStart();
        EXPECT_EQ(m_ctx.bStop, 0) << label;
        EXPECT_EQ(Status(), "1 of 1 list sources failed: Servers@vornak.invalid: no answer. "
                            "0 servers, 0 pass the filters.")
            << label;
        ExpectIdle();
    }
    m_ctx.settings.Vornak = 0;
    // While a command runs, the same button only flags it and waits for it to
    // end; it takes up no second command. The other buttons hide meanwhile.
    const std::string address = TestHost(40);
    m_ctx.servers.AddServer(address.c_str());
    m_ctx.settings.QueryResp = 300;
    std::string statusWhileStopped;
    bool bButtonsHidden = false;
    auto stop = WhenThen([&] { return StartLabel() == "&Stop"; },
                         [&] {
                             bButtonsHidden = !m_dlg->m_btnQuit.IsWindowVisible();
                             ShowStatus(m_ctx, "stopping");
                             m_dlg->OnStart();
                             EXPECT_FALSE(m_dlg->m_btnStart.IsWindowEnabled());
                             statusWhileStopped = Status();
                         });
    m_dlg->OnLoad(); // no file: nothing runs, nothing to stop
    ProbeAll(m_ctx, 0);
    m_dlg->OnRefresh();
    EXPECT_EQ(statusWhileStopped, "");
    m_dlg->m_ctlServerList.AddString(("9999   0 " + Padded(address) + " No response").c_str(),
                                     m_ctx.servers.FindServer(address.c_str())->m_id);
    m_dlg->m_ctlServerList.SetSel(0, true);
    m_dlg->OnRefresh();
    EXPECT_EQ(statusWhileStopped, "stopping");
    EXPECT_TRUE(bButtonsHidden);
    EXPECT_EQ(m_ctx.bStop, 1);
    EXPECT_EQ(Status(), "Refresh aborted!");
    ExpectIdle();
}

} // namespace
