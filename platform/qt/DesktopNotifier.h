// Desktop notifications through the freedesktop Notifications service on the
// session bus. Where no such service runs, nothing is sent and nothing waits.
#pragma once

#include <QDBusConnection>
#include <QString>

#include <cstddef>
#include <functional>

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

    // The same with more: the notification replaces the one of the id given
    // (0 for none) where that is still shown, and offers a Join action
    // when asked. shown gets the id the service gave it (0 where it gave
    // none) once it answers; nothing waits for that answer.
    struct Options {
        unsigned replaces = 0;
        bool bJoin = false;
        std::function<void(unsigned id)> shown;
    };
    bool Notify(const char* summary, std::size_t summaryLength, const char* body,
                std::size_t bodyLength, const Options& options) const;

    // The key of the Join action in ActionInvoked.
    static QString JoinAction();
    // The service's ActionInvoked(uint id, QString action) and
    // NotificationClosed(uint id, uint reason) go to the receiver's slots,
    // given as SLOT() names, for as long as it lives.
    void ConnectSignals(QObject* receiver, const char* actionSlot, const char* closedSlot) const;

    // The text with the five characters of the markup as entities.
    static QString EscapeMarkup(const QString& text);

private:
    QDBusConnection m_bus;
};
