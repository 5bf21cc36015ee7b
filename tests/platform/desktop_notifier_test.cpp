// Desktop notifications on a private session bus that the test starts, with
// a fake notification service on it that records what it was sent.
#include "platform/qt/DesktopNotifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Sent {
    QString appName;
    QString summary;
    QString body;
};

} // namespace

// The service's one method that matters, recorded as it came.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    std::vector<Sent> sent;

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int timeout) {
        Q_UNUSED(replacesId);
        Q_UNUSED(icon);
        Q_UNUSED(actions);
        Q_UNUSED(hints);
        Q_UNUSED(timeout);
        sent.push_back({appName, summary, body});
        return static_cast<uint>(sent.size());
    }
};

namespace {

bool PumpUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return done();
}

// A session bus of the test's own, ended with the test.
class PrivateBus {
public:
    PrivateBus() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (program.isEmpty())
            return;
        m_daemon.start(program, {"--session", "--nofork", "--nopidfile", "--print-address=1"});
        if (!m_daemon.waitForStarted(5000))
            return;
        PumpUntil([&] { return m_daemon.canReadLine(); });
        m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus() {
        for (const QString& name : m_names)
            QDBusConnection::disconnectFromBus(name);
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    bool Ok() const { return !m_address.isEmpty(); }
    QDBusConnection Connect(const QString& name) {
        m_names << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};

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
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &fake,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));
    ASSERT_TRUE(PumpUntil([&] { return notifier.Available(); }));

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
        ASSERT_TRUE(PumpUntil([&] { return fake.sent.size() == before + 1; })) << c.summary;
        const Sent& got = fake.sent.back();
        EXPECT_EQ(got.appName, QStringLiteral("Varn"));
        EXPECT_EQ(got.summary, QString::fromLatin1(c.shownSummary));
        EXPECT_EQ(got.body, QString::fromLatin1(c.shownBody));
    }
    // One call, one notification.
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(fake.sent.size(), std::size(cases));

    service.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    ASSERT_TRUE(PumpUntil([&] { return !notifier.Available(); }));
    EXPECT_FALSE(notifier.Notify("Gone", "away"));
}

} // namespace

#include "desktop_notifier_test.moc"
