/*
 * Runs a dbus-daemon for the test and plays the desktop's notification service on it. A test
 * builds PrivateBus, checks Ok(), takes named connections from Connect() and hands one to Serve().
 * Calls to Notify() then land in sent, while Invoke() and Close() send the user's answers back as
 * signals. Delivery depends on the Qt event loop, which PumpEventsUntil() turns.
 */
#include "tests/common/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
} // namespace

bool FakeNotifications::Serve(QDBusConnection& bus) {
    // The object comes first, so whoever sees the service name appear can already call it.
    return bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                              QDBusConnection::ExportAllSlots) &&
           bus.registerService(kService);
}

void FakeNotifications::Withdraw(QDBusConnection& bus) {
    bus.unregisterService(kService);
}

uint FakeNotifications::Notify(const QString& appName, uint replacesId, const QString& icon,
                               const QString& summary, const QString& body,
                               const QStringList& actions, const QVariantMap& hints, int) {
    // As a desktop's service: a notification that replaces one still shown
    // keeps its id.
    bool bShown = false;
    for (const SentNotification& s : sent)
        bShown = bShown || (replacesId != 0 && s.id == replacesId);
    for (uint closed : m_closed)
        bShown = bShown && closed != replacesId;
    // New ids count the calls: after two new notifications, replacing 1 answers 1, but once 1 is
    // closed the same call answers 3.
    const uint id = bShown ? replacesId : static_cast<uint>(sent.size()) + 1;
    sent.push_back({appName, summary, body, replacesId, icon, actions, hints, id});
    return id;
}

void FakeNotifications::Invoke(QDBusConnection& bus, uint id, const QString& action) {
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"), kService,
                                   QStringLiteral("ActionInvoked"));
    signal << id << action;
    bus.send(signal);
}

void FakeNotifications::Close(QDBusConnection& bus, uint id) {
    m_closed.push_back(id);
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"), kService,
                                   QStringLiteral("NotificationClosed"));
    // Reason 2 is the standard's "dismissed by the user"; both arguments must be unsigned to match
    // the signal's signature.
    signal << id << 2u;
    bus.send(signal);
}

bool PumpEventsUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    // done() is tested before any pumping and once more at the end, so it must bear repeated
    // calls.
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return done();
}

PrivateBus::PrivateBus() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (program.isEmpty() || !m_socketDir.isValid())
        return;
    // With --nofork the daemon stays the process that m_daemon holds, so the destructor's kill
    // reaches it; the address comes on its standard output.
    m_daemon.start(program, {"--session", "--nofork", "--nopidfile", "--print-address=1",
                             "--address=unix:dir=" + m_socketDir.path()});
    if (!m_daemon.waitForStarted(5000))
        return;
    PumpEventsUntil([&] { return m_daemon.canReadLine(); });
    m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    // Qt keeps connections by name for the whole process; one left here would be handed out again
    // for the same name.
    for (const QString& name : m_names)
        QDBusConnection::disconnectFromBus(name);
    m_daemon.kill();
    m_daemon.waitForFinished(5000);
}

QDBusConnection PrivateBus::Connect(const QString& name) {
    m_names << name;
    return QDBusConnection::connectToBus(m_address, name);
}
