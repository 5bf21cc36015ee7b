/*
 * Sends a desktop notification as a D-Bus method call, after asking the bus whether the service is
 * registered. Both texts are cut to a limit and turned into plain characters, and the body is
 * escaped as well. The call is queued without waiting for an answer, so success means it was
 * handed to the bus, not that it was shown.
 */
#include "platform/qt/DesktopNotifier.h"

#include "platform/qt/DisplayText.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <cstring>

namespace {
// Serves as both the bus name and the interface name of the call.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
// A summary or body past this is no notification a desktop shows whole.
constexpr std::size_t kMaxTextBytes = 1024;
} // namespace

CDesktopNotifier::CDesktopNotifier() : m_bus(QDBusConnection::sessionBus()) {}

CDesktopNotifier::CDesktopNotifier(const QDBusConnection& bus) : m_bus(bus) {}

// A missing connection, a missing bus interface and a failed query all count as not available.
bool CDesktopNotifier::Available() const {
    if (!m_bus.isConnected() || !m_bus.interface())
        return false;
    const QDBusReply<bool> reply = m_bus.interface()->isServiceRegistered(kService);
    return reply.isValid() && reply.value();
}

// Works in a single pass over the source, so the ampersands of entities it has added are not
// escaped again.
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
    if (!Available())
        return false;
    QDBusMessage message =
        QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    // A service that is not running is not started for a notification.
    message.setAutoStartService(false);
    // The summary is plain text; the body may be read as markup.
    const QString plainSummary = ToDisplayText(summary, std::min(summaryLength, kMaxTextBytes));
    // The text is cut before it is escaped, so no entity can be split; 1024 ampersands may
    // therefore grow to 5120 characters.
    const QString markupBody =
        EscapeMarkup(ToDisplayText(body, std::min(bodyLength, kMaxTextBytes)));
    // Order and types must match the service's signature: application name, id to replace (0 for a
    // new one, and unsigned), icon, summary, body, actions, hints, and a timeout of -1 that leaves
    // the duration to the service.
    message << QStringLiteral("Varn") << 0u << QString() << plainSummary << markupBody
            << QStringList() << QVariantMap() << -1;
    return m_bus.send(message);
}

bool CDesktopNotifier::Notify(const char* summary, const char* body) const {
    return Notify(summary, std::strlen(summary), body, std::strlen(body));
}
