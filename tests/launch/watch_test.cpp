// The watch on a real window offscreen: it waits on the injected clock, is
// driven by the idle adapter alone, re-probes a fake server on loopback and
// tells what it found through a fake notification service on a private bus.
#include "VarnVersion.h"
#include "app/CommandGuard.h"
#include "app/People.h"
#include "app/Settings.h"
#include "app/ShowServer.h"
#include "platform/os/BoundedText.h"
#include "servers/ServerList.h"
#include "tests/common/PrivateBus.h"
#include "tests/launch/LaunchSupport.h"
#include "tools/fixtures/FakeDetailsServer.h"
#include "ui/Watch.h"

#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <memory>

namespace {
using namespace std::chrono_literals;
using fixtures::FakeDetailsServer;

class WatchTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        OpenWindow();
        if (!m_bus.Ok())
            GTEST_SKIP() << "needs dbus-daemon (Debian's dbus package) to start a private bus";
        m_service = m_bus.Connect(QStringLiteral("watch-service"));
        ASSERT_TRUE(m_fake.Serve(m_service));
        QDBusConnection client = m_bus.Connect(QStringLiteral("watch-client"));
        m_watch = std::make_unique<CWatch>(nullptr, m_ctx, m_clock, CDesktopNotifier(client));

        ASSERT_TRUE(m_server.Ok());
        m_server.SetServer("Watched <&>", "dm2", 8);
        FakeDetailsServer::Player a;
        a.name = "Bob";
        FakeDetailsServer::Player b;
        b.name = "Eve";
        m_server.SetPlayers({a, b});

        CServerInfo* info = m_ctx.servers.AddServer(m_address.c_str());
        // Who is on it, as a pass that brings the players would leave it.
        ServerPlayer bob;
        bob.name = "\xC2ob";
        info->m_players = {bob};
        m_ctx.favourites.Add(info->m_addr);
        CopyText(m_ctx.settings.Friends, "bob");
        m_ctx.settings.Notify = 1;
        m_ctx.settings.NotifyCount = 2;
        m_ctx.settings.QueryResp = 200;
        m_ctx.settings.WatchMinutes = 1;
        ApplyPeopleSettings(m_ctx);
        ShowServer(m_ctx, info);
    }
    void TearDown() override {
        m_watch.reset();
        WindowTest::TearDown();
    }
    // The clock moves on and the adapter is armed anew, as a real wait would
    // have it by then.
    void Pass(std::chrono::seconds by) {
        m_clock.Advance(by);
        m_watch->ApplySettings();
    }

    // Pumps until the watch has refreshed n times. A refresh's player walks
    // are paced on the clock, so the clock moves on as it waits, no faster
    // than the real one (each turn of the pump sleeps 2 ms), so that a
    // reply slowed by a busy machine still comes within its waits.
    bool RefreshedTimes(int n) {
        return PumpEventsUntil([&] {
            m_clock.Advance(2ms);
            return m_watch->Refreshes() == n;
        });
    }

    PrivateBus m_bus;
    QDBusConnection m_service{QString()};
    FakeNotifications m_fake;
    CManualPacedClock m_clock;
    std::unique_ptr<CWatch> m_watch;
    const std::string m_address = TestHost(1);
    FakeDetailsServer m_server{m_address};
};

TEST_F(WatchTest, RefreshesOnTimeTellsEachAppearanceOnceAndWaitsForACommand) {
    m_watch->ApplySettings();
    EXPECT_EQ(Status(), "Next refresh in 1 minute.");
    Pass(30s);
    QTest::qWait(100);
    EXPECT_EQ(m_watch->Refreshes(), 0) << "not due yet";
    EXPECT_TRUE(m_server.Requests().empty());

    Pass(30s);
    ASSERT_TRUE(RefreshedTimes(1));
    EXPECT_EQ(m_ctx.servers.FindServer(m_address.c_str())->m_nPlayers, 2) << "probed again";
    EXPECT_EQ(Status(), "The list was refreshed. Next refresh in 1 minute.");
    ASSERT_TRUE(PumpEventsUntil([&] { return m_fake.sent.size() == 2; }));
    EXPECT_EQ(m_fake.sent[0].summary, QStringLiteral("A friend is playing"));
    EXPECT_EQ(m_fake.sent[0].body,
              QString::fromStdString("Bob is on Watched &lt;&amp;&gt; (" + m_address + ")"));
    EXPECT_EQ(m_fake.sent[1].body,
              QString::fromStdString("Watched &lt;&amp;&gt; (" + m_address + ") has 2 players"));

    // Nothing new: nothing told.
    Pass(60s);
    ASSERT_TRUE(RefreshedTimes(2));
    QTest::qWait(100);
    EXPECT_EQ(m_fake.sent.size(), 2u);

    // A command runs when the time comes: the watch looks again shortly.
    {
        CCommandScope command(m_ctx.commands);
        Pass(60s);
        ASSERT_TRUE(PumpEventsUntil(
            [&] { return m_watch->Run().NextDue() == m_clock.Now() + CWatchRun::kRetry; }));
        EXPECT_EQ(m_watch->Refreshes(), 2);
    }
    Pass(CWatchRun::kRetry);
    ASSERT_TRUE(RefreshedTimes(3));

    // Switched off, it never wakes again.
    m_ctx.settings.WatchMinutes = 0;
    Pass(120s);
    QTest::qWait(100);
    EXPECT_EQ(m_watch->Refreshes(), 3);
    EXPECT_EQ(m_watch->Runner().Driven(), nullptr);
}

TEST_F(WatchTest, FriendsArrivingMakeOneNoticeThatTakesThePlaceOfTheShownOneAndOffersJoin) {
    CopyText(m_ctx.settings.Friends, "bob, eve");
    m_ctx.settings.NotifyCount = 0;
    ApplyPeopleSettings(m_ctx);
    const ServerId id = m_ctx.servers.FindServer(m_address.c_str())->m_id;
    const QString where = QString::fromStdString("Watched &lt;&amp;&gt; (" + m_address + ")");
    FakeDetailsServer::Player bob;
    bob.name = "Bob";
    FakeDetailsServer::Player eve;
    eve.name = "Eve";
    int nRefreshes = 0;
    const auto refresh = [&] {
        Pass(60s);
        return RefreshedTimes(++nRefreshes);
    };
    m_watch->ApplySettings();

    // Both friends arrive in one refresh: one notice names them, with the
    // program's icon and Join, the server having free slots.
    ASSERT_TRUE(refresh());
    ASSERT_TRUE(PumpEventsUntil([&] { return m_watch->FriendsNotice() != 0; }));
    ASSERT_EQ(m_fake.sent.size(), 1u);
    const SentNotification first = m_fake.sent[0];
    EXPECT_EQ(first.summary, QStringLiteral("2 friends are playing"));
    EXPECT_EQ(first.body, QStringLiteral("Bob, Eve are on ") + where);
    EXPECT_EQ(first.replacesId, 0u);
    EXPECT_EQ(first.icon, QStringLiteral(VARN_APP_ID));
    EXPECT_EQ(first.hints.value(QStringLiteral("desktop-entry")).toString(),
              QStringLiteral(VARN_APP_ID));
    EXPECT_EQ(first.actions, (QStringList{QStringLiteral("join"), QStringLiteral("Join")}));
    EXPECT_EQ(m_watch->FriendsNotice(), first.id);

    // Friends still playing are not told again; one who left and came back
    // is, in the place of the notice still shown.
    ASSERT_TRUE(refresh());
    EXPECT_EQ(m_watch->Notified(), 1);
    m_server.SetPlayers({bob});
    ASSERT_TRUE(refresh());
    EXPECT_EQ(m_watch->Notified(), 1);
    m_server.SetPlayers({bob, eve});
    ASSERT_TRUE(refresh());
    EXPECT_EQ(m_watch->Notified(), 2);
    ASSERT_TRUE(PumpEventsUntil([&] { return m_fake.sent.size() == 2; }));
    EXPECT_EQ(m_fake.sent[1].summary, QStringLiteral("A friend is playing"));
    EXPECT_EQ(m_fake.sent[1].body, QStringLiteral("Eve is on ") + where);
    EXPECT_EQ(m_fake.sent[1].replacesId, first.id);
    EXPECT_EQ(m_fake.sent[1].id, first.id);

    // Join in the notice asks the window to join that server; another
    // notice's action asks nothing.
    QSignalSpy joins(m_watch.get(), &CWatch::joinRequested);
    m_fake.Invoke(m_service, first.id + 7, QStringLiteral("join"));
    m_fake.Invoke(m_service, first.id, QStringLiteral("join"));
    ASSERT_TRUE(PumpEventsUntil([&] { return joins.count() >= 1; }));
    ASSERT_EQ(joins.count(), 1);
    EXPECT_EQ(joins[0][0].value<ServerId>(), id);

    // Closed, the next notice is a new one; a full server offers no Join.
    m_fake.Close(m_service, first.id);
    ASSERT_TRUE(PumpEventsUntil([&] { return m_watch->FriendsNotice() == 0; }));
    m_server.SetServer("Watched <&>", "dm2", 2);
    m_server.SetPlayers({bob});
    ASSERT_TRUE(refresh());
    m_server.SetPlayers({bob, eve});
    ASSERT_TRUE(refresh());
    ASSERT_TRUE(PumpEventsUntil([&] { return m_fake.sent.size() == 3; }));
    EXPECT_EQ(m_fake.sent[2].replacesId, 0u);
    EXPECT_TRUE(m_fake.sent[2].actions.isEmpty());
}

} // namespace
