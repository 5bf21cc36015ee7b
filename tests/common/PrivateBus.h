// A session bus of the test's own (dbus-daemon, Debian's dbus package),
// ended with the test and leaving no socket behind, and a fake notification service that records
// what it was sent.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <functional>
#include <vector>

struct SentNotification {
    QString appName;
    QString summary;
    QString body;
    uint replacesId = 0;
    QString icon;
    QStringList actions;
    QVariantMap hints;
    uint id = 0; // what the service answered
};

class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    std::vector<SentNotification> sent;

    // Serves the service on the connection; false when it could not.
    bool Serve(QDBusConnection& bus);
    void Withdraw(QDBusConnection& bus);
    // The user chose the action of the notification, or closed it: the
    // service's signals, sent on its connection.
    void Invoke(QDBusConnection& bus, uint id, const QString& action);
    void Close(QDBusConnection& bus, uint id);

private:
    std::vector<uint> m_closed;

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int timeout);
};

class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // False where no dbus-daemon could be started.
    bool Ok() const { return !m_address.isEmpty(); }
    QDBusConnection Connect(const QString& name);
    // The bus's address, as dbus-daemon printed it.
    const QString& Address() const { return m_address; }

private:
    // The bus's socket lives here, not in the /tmp of dbus's session
    // configuration, so that it goes with the bus however the daemon ends.
    QTemporaryDir m_socketDir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};

// Pumps events until done() holds or ms pass; returns done().
bool PumpEventsUntil(const std::function<bool()>& done, int ms = 5000);
