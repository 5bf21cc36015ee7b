#include "ui/LinkReceiver.h"

#include <QSocketNotifier>

CLinkReceiver::CLinkReceiver(QObject* parent) : QObject(parent) {
    AddCommandListener(this);
}

CLinkReceiver::~CLinkReceiver() {
    RemoveCommandListener(this);
}

bool CLinkReceiver::Listen(const std::string& path) {
    if (!m_listener.Listen(path))
        return false;
    m_pNotifier = new QSocketNotifier(m_listener.Fd(), QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, [this] { Receive(); });
    return true;
}

void CLinkReceiver::Follow(const QString& link) {
    m_pending = link;
    m_bPending = true;
    if (!CommandRunning())
        Deliver();
}

void CLinkReceiver::CommandEnded() {
    if (m_bPending)
        Deliver();
}

void CLinkReceiver::Receive() {
    const std::string link = m_listener.Accept();
    if (!link.empty())
        Follow(QString::fromStdString(link));
}

void CLinkReceiver::Deliver() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_bPending || CommandRunning())
                return; // a command started meanwhile: its end delivers
            m_bPending = false;
            emit linkDue(m_pending);
        },
        Qt::QueuedConnection);
}
