// Desktop notifications on a private session bus that the test starts, with
// a fake notification service on it that records what it was sent.
#include "platform/qt/DesktopNotifier.h"
#include "tests/common/PrivateBus.h"

#include <QDBusConnection>
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DesktopNotifier, SendsOneEscapedNotificationOnlyWhereTheServiceRuns) {
    PrivateBus bus;
    if (!bus.Ok())
        GTEST_SKIP() << "needs dbus-daemon (Debian's dbus package) to start a private bus";
    QDBusConnection client = bus.Connect(QStringLiteral("notifier-client"));
    ASSERT_TRUE(client.isConnected());
    const CDesktopNotifier notifier(client);

    // No service yet: nothing is sent and nothing waits for one.
    EXPECT_FALSE(notifier.Available());
    EXPECT_FALSE(notifier.Notify("Nobody", "listens"));

    QDBusConnection service = bus.Connect(QStringLiteral("notifier-service"));
    FakeNotifications fake;
    ASSERT_TRUE(fake.Serve(service));
    ASSERT_TRUE(PumpEventsUntil([&] { return notifier.Available(); }));

    struct Case {
        std::string summary;
        std::string body;
        const char* shownSummary;
        const char* shownBody;
    };
    const Case cases[] = {
        {"Friend playing", "Bob on Arena", "Friend playing", "Bob on Arena"},
        // A name that is markup, or would end the text early, stays text.
        {"<b>x</b>", "<a href='u'>\"Tom\" & co</a>", "<b>x</b>",
         "&lt;a href=&apos;u&apos;&gt;&quot;Tom&quot; &amp; co&lt;/a&gt;"},
        // Quake's coloured letters and control bytes as the list shows them.
        {std::string("\xC2ob\x01\n"), std::string("\xE1\x02<", 3), "Bob  ", "a &lt;"},
    };
    for (const Case& c : cases) {
        const std::size_t before = fake.sent.size();
        EXPECT_TRUE(
            notifier.Notify(c.summary.data(), c.summary.size(), c.body.data(), c.body.size()));
        ASSERT_TRUE(PumpEventsUntil([&] { return fake.sent.size() == before + 1; })) << c.summary;
        const SentNotification& got = fake.sent.back();
        EXPECT_EQ(got.appName, QStringLiteral("Varn"));
        EXPECT_EQ(got.summary, QString::fromLatin1(c.shownSummary));
        EXPECT_EQ(got.body, QString::fromLatin1(c.shownBody));
    }
    // One call, one notification.
    PumpEventsUntil([] { return false; }, 100);
    EXPECT_EQ(fake.sent.size(), std::size(cases));

    fake.Withdraw(service);
    ASSERT_TRUE(PumpEventsUntil([&] { return !notifier.Available(); }));
    EXPECT_FALSE(notifier.Notify("Gone", "away"));
}

} // namespace
