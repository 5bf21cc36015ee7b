// The window's runs keep one pace, on the window's own clock: what the
// details pane sent holds back a Refresh of the same server until the pace
// allows it, and the Refresh then goes. The clock is a manual one, moved by
// the test.
#include "app/Commands.h"
#include "app/Context.h"
#include "app/LineRecord.h"
#include "app/Settings.h"
#include "servers/ServerLine.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "tools/fixtures/FakeQwServer.h"
#include "ui/BrowserDlg.h"
#include "ui/ServerDetailsDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace {
using fixtures::FakeQwServer;
using namespace std::chrono_literals;

std::string Status(const CBrowserDlg& dlg) {
    char text[256];
    dlg.m_ctlStatus.GetWindowText(text, sizeof text);
    return text;
}

bool WaitFor(const std::function<bool()>& condition, int ms = 8000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms)
        QTest::qWait(10);
    return condition();
}
} // namespace

TEST(WindowPace, ThePaneAndRefreshShareTheWindowsPace) {
    CVarnContext ctx;
    ResetProgramState(ctx);
    ScopedProfile profile;
    ctx.settings.QueryResp = 100;
    FakeQwServer server(TestHost(1), 0, 20000);
    ASSERT_TRUE(server.Ok());
    server.SetStatusParts({FakeQwServer::StatusText("Paced", "dm4", 8, {})});
    const std::string address = std::string(TestHost(1)) + ":" + std::to_string(server.Port());
    CManualClock clock;
    {
        CBrowserDlg dlg(ctx, clock);
        dlg.OnInitDialog();
        dlg.show();
        CServerInfo* info = ctx.servers.AddServer(address.c_str());
        ASSERT_NE(info, nullptr);
        info->m_family = ProtocolFamily::QuakeWorld;
        char line[256];
        FormatServerLine(info, line);
        dlg.m_ctlServerList.AddString(line, info->m_id);
        dlg.m_ctlServerList.SetCaretIndex(0);
        dlg.m_ctlServerList.SetSel(0, true);
        // The clock moves in small steps while the window runs, so that the
        // reply's gathering ends.
        QTimer move;
        QObject::connect(&move, &QTimer::timeout, [&] { clock.Advance(20ms); });
        move.start(10);
        const TimePoint asked = clock.Now();
        dlg.OnDetails();
        ASSERT_TRUE(WaitFor([&] { return dlg.DetailsWindow()->Details()->bEverAnswered; }));
        move.stop();
        ASSERT_LT(clock.Now() - asked, 1s);
        server.WaitQuiet(100, 2000);
        ASSERT_EQ(server.StatusRequests(), 1) << "the pane's round";

        // On the same clock, within the second: the Refresh is held. Once it
        // has shown its count, the fixture is heard out and Stop ends it.
        QTimer stop;
        QObject::connect(&stop, &QTimer::timeout, [&] {
            if (Status(dlg).rfind("Probing:", 0) == 0) {
                stop.stop();
                server.WaitQuiet(100, 2000);
                RequestStop(ctx);
            }
        });
        stop.start(0);
        RefreshSelected(ctx);
        EXPECT_EQ(server.StatusRequests(), 1) << "a Refresh asked a server the pane had just asked";

        // A little over a second after the pane's request by the window's
        // clock, it goes.
        clock.Set(asked + 1100ms);
        if (dlg.LineCount() == 0) {
            FormatServerLine(info, line); // a stopped Refresh shows no line of it
            dlg.m_ctlServerList.AddString(line, info->m_id);
        }
        dlg.m_ctlServerList.SetSel(-1, false);
        dlg.m_ctlServerList.SetSel(0, true);
        move.start(10);
        RefreshSelected(ctx);
        move.stop();
        server.WaitQuiet(100, 2000);
        EXPECT_EQ(server.StatusRequests(), 2);
        EXPECT_EQ(Status(dlg), "Refresh complete!");
    }
    ResetProgramState(ctx);
}
