// Desktop notifications through the freedesktop Notifications service on the
// session bus. Where no such service runs, nothing is sent and nothing waits.
#pragma once

#include <QDBusConnection>
#include <QString>

#include <cstddef>

class CDesktopNotifier {
public:
    // The session bus; a program without one sends nothing.
    CDesktopNotifier();
    explicit CDesktopNotifier(const QDBusConnection& bus);

    // Whether the service is on the bus now.
    bool Available() const;
    // Sends one notification; the texts are program bytes (a server's or a
    // player's name among them), shown as the list shows them and escaped
    // for the body's markup. False when no service took it.
    bool Notify(const char* summary, std::size_t summaryLength, const char* body,
                std::size_t bodyLength) const;
    bool Notify(const char* summary, const char* body) const;

    // The text with the five characters of the markup as entities.
    static QString EscapeMarkup(const QString& text);

private:
    QDBusConnection m_bus;
};
