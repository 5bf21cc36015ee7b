// Stop: pressed during the fetch of a source and during the probe pass.
#include "tests/servers/commands_window.h"
#include "tools/fixtures/FakeQuakeServer.h"
#include "tools/fixtures/TextServer.h"

namespace {

using fixtures::FakeQuakeServer;
using fixtures::TextServer;

class UpdateRunStopTest : public BrowserWindowTest {};

TEST_F(UpdateRunStopTest, StopDuringAFetchEndsTheRunAtOnce) {
    SKIP_UNLESS_ROOT();
    TextServer http("127.0.0.1", 80, 20000);
    ASSERT_TRUE(http.Ok());
    // The first piece arrives, the second only after a long pause.
    http.SetReply({{"127.0.3.20\n", 0}, {"127.0.3.21\n", 4000}});
    FakeQuakeServer server("127.0.3.20", 26000, 20000);
    ASSERT_TRUE(server.Ok());
    g_Settings.Http1 = 1;
    CopyText(g_Settings.UserHttp1, "http://127.0.0.1/slow.html");
    // A later source must not be tried once Stop was pressed.
    g_Settings.Http2 = 1;
    CopyText(g_Settings.UserHttp2, "http://127.0.0.1/second.html");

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
    SKIP_UNLESS_ROOT();
    TextServer http("127.0.0.1", 80, 20000);
    ASSERT_TRUE(http.Ok());
    http.SetReply("127.0.3.30\n127.0.3.31\n127.0.3.32\n");
    FakeQuakeServer s30("127.0.3.30", 26000, 20000);
    FakeQuakeServer s31("127.0.3.31", 26000, 20000);
    FakeQuakeServer s32("127.0.3.32", 26000, 20000);
    ASSERT_TRUE(s30.Ok() && s31.Ok() && s32.Ok());
    g_Settings.Http1 = 1;
    CopyText(g_Settings.UserHttp1, "http://127.0.0.1/list.html");

    // Stop as soon as the first line shows; the newest record, 127.0.3.32,
    // is probed first.
    auto stop =
        WhenThen([&] { return m_dlg->m_ctlServerList.GetCount() > 0; }, [&] { m_dlg->OnStart(); });
    m_dlg->OnStart();

    EXPECT_EQ(g_ServerList.GetCount(), 3);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(LineOf("127.0.3.32"), 0);
    EXPECT_EQ(s32.Received().size(), 1u);
    EXPECT_TRUE(s31.Received().empty());
    EXPECT_TRUE(s30.Received().empty());
    EXPECT_EQ(Status(), "Aborted!");
    ExpectIdle();
}

TEST_F(UpdateRunStopTest, TheLabelTellsStartFromStop) {
    // Only the first five characters count.
    struct LabelCase {
        const char* label;
        bool bStart;
    };
    for (const LabelCase& c :
         {LabelCase{"&Start", true}, LabelCase{"&Star more", true}, LabelCase{"&Stop", false},
          LabelCase{"Start", false}, LabelCase{"&Sta", false}}) {
        g_bAbort = 0;
        m_dlg->m_btnStart.EnableWindow(true);
        m_dlg->m_btnStart.SetWindowText(c.label);
        SetStatus("before");
        m_dlg->OnStart();
        EXPECT_EQ(StartLabel(), "&Start") << c.label;
        if (c.bStart) {
            EXPECT_EQ(g_bAbort, 0) << c.label;
            EXPECT_EQ(Status(), "0 total servers, 0 servers matched filter criteria.") << c.label;
            ExpectIdle();
        } else {
            // Stop only flags the running command and waits for it to end.
            EXPECT_EQ(g_bAbort, 1) << c.label;
            EXPECT_FALSE(m_dlg->m_btnStart.IsWindowEnabled()) << c.label;
            EXPECT_EQ(Status(), "before") << c.label;
        }
    }
}

} // namespace
