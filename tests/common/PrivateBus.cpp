#include "tests/common/PrivateBus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
} // namespace

bool FakeNotifications::Serve(QDBusConnection& bus) {
    return bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                              QDBusConnection::ExportAllSlots) &&
           bus.registerService(kService);
}

void FakeNotifications::Withdraw(QDBusConnection& bus) {
    bus.unregisterService(kService);
}

uint FakeNotifications::Notify(const QString& appName, uint, const QString&, const QString& summary,
                               const QString& body, const QStringList&, const QVariantMap&, int) {
    sent.push_back({appName, summary, body});
    return static_cast<uint>(sent.size());
}

bool PumpEventsUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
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
    m_daemon.start(program, {"--session", "--nofork", "--nopidfile", "--print-address=1",
                             "--address=unix:dir=" + m_socketDir.path()});
    if (!m_daemon.waitForStarted(5000))
        return;
    PumpEventsUntil([&] { return m_daemon.canReadLine(); });
    m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    for (const QString& name : m_names)
        QDBusConnection::disconnectFromBus(name);
    m_daemon.kill();
    m_daemon.waitForFinished(5000);
}

QDBusConnection PrivateBus::Connect(const QString& name) {
    m_names << name;
    return QDBusConnection::connectToBus(m_address, name);
}
