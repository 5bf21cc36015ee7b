// The links the window follows: the one it was started with, and those a
// second start hands over through the profile's link socket. A link waits
// while a command runs, or a joined game is waited for, and is followed once
// it has ended, as a click would.
#pragma once

#include "app/CommandGuard.h"
#include "platform/os/LinkSocket.h"

#include <QObject>
#include <QString>

class QSocketNotifier;

struct CVarnContext;

class CLinkReceiver : public QObject, public ICommandListener {
    Q_OBJECT

public:
    CLinkReceiver(QObject* parent, CVarnContext& ctx);
    ~CLinkReceiver() override;

    // Listens at path; false (and links are then not handed over) when it
    // cannot.
    bool Listen(const std::string& path);
    // A link to follow as soon as no command runs; a newer one replaces one
    // that still waits.
    void Follow(const QString& link);

    void CommandEnded() override;

signals:
    // Queued, out of the turn that received it.
    void linkDue(const QString& link);

private:
    CVarnContext& m_ctx;
    void Receive();
    void Deliver();
    bool Busy() const;

    CLinkListener m_listener;
    QSocketNotifier* m_pNotifier = nullptr;
    QString m_pending;
    bool m_bPending = false;
};
