// The watch's refresh on the real window offscreen, beside the commands: it
// keeps the selection and the caret on their servers, a command that starts
// stops it first and leaves its unfinished servers as they were, and the
// refresh that comes again never touches a record deleted meanwhile. The
// watch's time, and the probes', is the manual clock; fake servers on
// loopback answer or stay silent.
#include "app/Settings.h"
#include "app/ShowServer.h"
#include "servers/ServerList.h"
#include "tests/common/PrivateBus.h"
#include "tests/launch/LaunchSupport.h"
#include "tools/fixtures/FakeQuakeServer.h"
#include "ui/Watch.h"

#include <chrono>
#include <functional>
#include <memory>

namespace {
using namespace std::chrono_literals;
using fixtures::FakeQuakeServer;

class WatchCommandsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        OpenWindow();
        // No notification service: nothing is told, nothing waits.
        m_watch = std::make_unique<CWatch>(nullptr, m_ctx, m_clock,
                                           CDesktopNotifier(QDBusConnection(QString())));
        m_ctx.settings.QueryResp = 200;
        m_ctx.settings.WatchMinutes = 1;
    }
    void TearDown() override {
        m_watch.reset();
        WindowTest::TearDown();
    }
    void Pass(std::chrono::seconds by) {
        m_clock.Advance(by);
        m_watch->ApplySettings();
    }
    CServerInfo* Show(const std::string& address, const char* hostName) {
        CServerInfo* info = m_ctx.servers.AddServer(address.c_str());
        info->m_strHostName = hostName;
        info->m_nPing = 42;
        info->m_nPlayers = 1;
        info->m_nMaxPlayers = 8;
        ShowServer(m_ctx, info);
        return info;
    }
    int LineOf(const CServerInfo* info) const { return m_dlg->m_ctlServerList.FindId(info->m_id); }
    void Choose(const CServerInfo* info) {
        m_dlg->m_ctlServerList.SetSel(-1, false);
        m_dlg->m_ctlServerList.SetCaretIndex(LineOf(info));
        m_dlg->m_ctlServerList.SetSel(LineOf(info), true);
    }

    CManualPacedClock m_clock;
    std::unique_ptr<CWatch> m_watch;
};

TEST_F(WatchCommandsTest, ACommandStopsTheRefreshWhichComesAgainWithoutTheDeletedRecord) {
    const std::string live = TestHost(1), gone = TestHost(2), slow = TestHost(3);
    FakeQuakeServer sLive(live, 26000, 20000), sGone(gone, 26000, 20000), sSlow(slow, 26000, 20000);
    ASSERT_TRUE(sLive.Ok() && sGone.Ok() && sSlow.Ok());
    // Empty, so no player walk waits on the manual clock after its reply.
    sLive.SetReply("Live now", "e1m1", 0, 8);
    sGone.SetSilent();
    sSlow.SetSilent();
    const CServerInfo* liveRecord = Show(live, "Live before");
    Show(gone, "Gone before");
    const CServerInfo* slowRecord = Show(slow, "Slow before");
    Choose(liveRecord);

    m_watch->ApplySettings();
    Pass(60s);
    ASSERT_TRUE(
        PumpEventsUntil([&] { return m_watch->Probe() && m_watch->Probe()->Applied() == 1; }));
    EXPECT_EQ(liveRecord->m_strHostName, "Live now");
    // The window stays usable: the line moved in place, chosen as it was.
    ASSERT_EQ(m_dlg->SelectedLines(), std::vector<int>{LineOf(liveRecord)});
    EXPECT_EQ(m_dlg->CaretLine(), LineOf(liveRecord));
    EXPECT_EQ(m_watch->Refreshes(), 0) << "the silent ones still wait";

    // Del is a command: the refresh stops before it deletes anything.
    const CServerInfo* goneRecord = m_ctx.servers.FindServer(gone.c_str());
    Choose(goneRecord);
    m_dlg->OnDel();
    EXPECT_EQ(m_ctx.servers.FindServer(gone.c_str()), nullptr);
    EXPECT_EQ(m_watch->Probe(), nullptr);
    EXPECT_EQ(m_watch->Stopped(), 1);
    EXPECT_EQ(slowRecord->m_strHostName, "Slow before") << "unfinished: untouched";
    EXPECT_EQ(slowRecord->m_bNoResponse, 0);
    EXPECT_EQ(slowRecord->m_nPing, 42);
    EXPECT_EQ(m_watch->Run().NextDue(), m_clock.Now() + CWatchRun::kRetry);

    // It comes again shortly, over the lines there are now, and ends.
    Pass(CWatchRun::kRetry);
    ASSERT_TRUE(PumpEventsUntil([&] { return m_watch->Probe() != nullptr; }));
    EXPECT_EQ(m_watch->Probe()->Total(), 2);
    Pass(10s);
    ASSERT_TRUE(PumpEventsUntil([&] { return m_watch->Refreshes() == 1; }));
    EXPECT_EQ(slowRecord->m_bNoResponse, 1);
    EXPECT_EQ(m_dlg->LineCount(), 2);
    EXPECT_EQ(Status(), "The list was refreshed. Next refresh in 1 minute.");
}

TEST_F(WatchCommandsTest, EveryCommandStopsTheRefreshFirst) {
    const std::string slow = TestHost(1);
    FakeQuakeServer sSlow(slow, 26000, 20000);
    ASSERT_TRUE(sSlow.Ok());
    sSlow.SetSilent();
    const CServerInfo* slowRecord = Show(slow, "Slow before");
    struct Case {
        const char* name;
        std::function<void()> command;
    };
    // In any order: the window's commands keep the window's clock and pace,
    // the watch here its own manual one.
    const Case cases[] = {
        {"Start", [&] { m_dlg->OnStart(); }},
        {"Save", [&] { m_dlg->OnSave(); }},
        {"Recent servers", [&] { m_dlg->OnRecent(); }},
        {"All servers", [&] { m_dlg->OnAllServers(); }},
        {"Refresh", [&] { m_dlg->OnRefresh(); }},
    };
    m_watch->ApplySettings();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (m_dlg->LineCount() == 0)
            ShowServer(m_ctx, m_ctx.servers.FindServer(slow.c_str()));
        Choose(slowRecord);
        const std::size_t queries = sSlow.WaitQuiet(10);
        Pass(60s);
        ASSERT_TRUE(PumpEventsUntil([&] { return m_watch->Probe() != nullptr; }));
        // Its query is out and waits on the manual clock.
        ASSERT_TRUE(PumpEventsUntil([&] { return sSlow.WaitQuiet(10) > queries; }));
        const TimePoint before = m_clock.Now();
        c.command();
        EXPECT_EQ(m_watch->Probe(), nullptr);
        EXPECT_EQ(m_watch->Stopped(), ++n);
        EXPECT_EQ(m_watch->Run().NextDue(), before + CWatchRun::kRetry);
        // The next refresh starts from a full wait again.
        m_ctx.settings.WatchMinutes = 0;
        m_watch->ApplySettings();
        m_ctx.settings.WatchMinutes = 1;
        m_watch->ApplySettings();
    }
    EXPECT_EQ(m_watch->Refreshes(), 0);
}

TEST_F(WatchCommandsTest, AnEmptyListEndsItsRefreshAndWaitsForTheNext) {
    m_watch->ApplySettings();
    Pass(60s);
    ASSERT_TRUE(PumpEventsUntil([&] { return m_watch->Refreshes() == 1; }));
    EXPECT_EQ(m_watch->Probe(), nullptr);
    EXPECT_EQ(m_watch->Run().NextDue(), m_clock.Now() + 60s);
    Pass(60s);
    ASSERT_TRUE(PumpEventsUntil([&] { return m_watch->Refreshes() == 2; }));
}

} // namespace
