#include "ui/LinkReceiver.h"

#include "app/Context.h"

#include <QSocketNotifier>

CLinkReceiver::CLinkReceiver(QObject* parent, CVarnContext& ctx) : QObject(parent), m_ctx(ctx) {
    AddCommandListener(m_ctx.commands, this);
}

CLinkReceiver::~CLinkReceiver() {
    RemoveCommandListener(m_ctx.commands, this);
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
    if (!Busy())
        Deliver();
}

void CLinkReceiver::CommandEnded() {
    if (m_bPending)
        Deliver();
}

// A joined game's wait drives its own turns: a link followed inside one
// would start a second driver there.
bool CLinkReceiver::Busy() const {
    return CommandRunning(m_ctx.commands) || m_ctx.bWaitingForGame;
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
            if (!m_bPending || Busy())
                return; // a command or a game began meanwhile: its end delivers
            m_bPending = false;
            emit linkDue(m_pending);
        },
        Qt::QueuedConnection);
}
