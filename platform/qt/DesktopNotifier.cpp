/*
 * Sends desktop notifications over D-Bus and reports back the ids the service gives them. The
 * shorter Notify forms end in the one taking Options, which first asks the bus whether the service
 * is there, then builds the message and sends it. That id is what a later call passes as replaces,
 * and what the signals wired up by ConnectSignals carry, so a caller can match a click or a close
 * to its notification.
 */
#include "platform/qt/DesktopNotifier.h"

#include "VarnVersion.h"
#include "platform/qt/DisplayText.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <cstring>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
// A summary or body past this is no notification a desktop shows whole.
constexpr std::size_t kMaxTextBytes = 1024;
} // namespace

CDesktopNotifier::CDesktopNotifier() : m_bus(QDBusConnection::sessionBus()) {}

CDesktopNotifier::CDesktopNotifier(const QDBusConnection& bus) : m_bus(bus) {}

bool CDesktopNotifier::Available() const {
    // interface() is null on a connection that is not up, so both are checked before the query
    // below.
    if (!m_bus.isConnected() || !m_bus.interface())
        return false;
    // This call waits for the bus's own answer; a failed query counts as no service.
    const QDBusReply<bool> reply = m_bus.interface()->isServiceRegistered(kService);
    return reply.isValid() && reply.value();
}

// One pass over the source characters, so an entity just written is not escaped again: R&D becomes
// R&amp;D.
QString CDesktopNotifier::EscapeMarkup(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            escaped += QStringLiteral("&amp;");
            break;
        case '<':
            escaped += QStringLiteral("&lt;");
            break;
        case '>':
            escaped += QStringLiteral("&gt;");
            break;
        case '"':
            escaped += QStringLiteral("&quot;");
            break;
        case '\'':
            escaped += QStringLiteral("&apos;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

bool CDesktopNotifier::Notify(const char* summary, std::size_t summaryLength, const char* body,
                              std::size_t bodyLength) const {
    return Notify(summary, summaryLength, body, bodyLength, Options{});
}

void CDesktopNotifier::ConnectSignals(QObject* receiver, const char* actionSlot,
                                      const char* closedSlot) const {
    if (!m_bus.isConnected())
        return;
    // connect is not const, but a copy refers to the same underlying connection, so the
    // subscriptions outlast this local.
    QDBusConnection bus = m_bus;
    // The service's bus name is also its interface name, hence kService twice.
    bus.connect(kService, kPath, kService, QStringLiteral("ActionInvoked"), receiver, actionSlot);
    bus.connect(kService, kPath, kService, QStringLiteral("NotificationClosed"), receiver,
                closedSlot);
}

QString CDesktopNotifier::JoinAction() {
    return QStringLiteral("join");
}

bool CDesktopNotifier::Notify(const char* summary, std::size_t summaryLength, const char* body,
                              std::size_t bodyLength, const Options& options) const {
    if (!Available())
        return false;
    QDBusMessage message =
        QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    // A service that is not running is not started for a notification.
    message.setAutoStartService(false);
    // The summary is plain text; the body may be read as markup.
    const QString plainSummary = ToDisplayText(summary, std::min(summaryLength, kMaxTextBytes));
    // Cut first and escaped after, so the limit cannot split an entity; the result may be longer
    // than the limit, 1024 ampersands giving 5120 characters.
    const QString markupBody =
        EscapeMarkup(ToDisplayText(body, std::min(bodyLength, kMaxTextBytes)));
    // The list holds pairs of key and label; the key comes back in ActionInvoked.
    QStringList actions;
    if (options.bJoin)
        actions << JoinAction() << QStringLiteral("Join");
    // The icon by the desktop id, as the desktop entry names it; the entry
    // lets the desktop group the notifications under the program.
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral(VARN_APP_ID));
    // Order and types follow the service's Notify method: name, replaced id, icon, summary, body,
    // actions, hints, timeout. The id must stay unsigned, and -1 leaves the expiry to the service.
    message << QStringLiteral("Varn") << options.replaces << QStringLiteral(VARN_APP_ID)
            << plainSummary << markupBody << actions << hints << -1;
    // With nobody asking for the id the message is only queued; true does not mean it was shown.
    if (!options.shown)
        return m_bus.send(message);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message));
    // The lambda holds its own copy of shown, since options may be gone when the reply comes.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [shown = options.shown](QDBusPendingCallWatcher* call) {
                         const QDBusPendingReply<uint> reply = *call;
                         // An error reply also reaches the callback, as id 0.
                         shown(reply.isValid() ? reply.value() : 0u);
                         // Deleted later because the watcher is still emitting its signal here.
                         call->deleteLater();
                     });
    return true;
}

bool CDesktopNotifier::Notify(const char* summary, const char* body) const {
    return Notify(summary, std::strlen(summary), body, std::strlen(body));
}
