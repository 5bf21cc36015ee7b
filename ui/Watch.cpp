#include "ui/Watch.h"

#include "app/Context.h"
#include "app/PeopleAlerts.h"
#include "app/ProbeLoop.h"
#include "app/Settings.h"
#include "app/Views.h"
#include "platform/os/BoundedText.h"

#include <QPointer>

CWatch::CWatch(QObject* parent, CVarnContext& ctx, CPacedClock& clock,
               const CDesktopNotifier& notifier)
    : QObject(parent), m_ctx(ctx), m_clock(clock), m_notifier(notifier), m_runner(this, clock) {
    AddCommandListener(m_ctx.commands, this);
    m_notifier.ConnectSignals(this, SLOT(OnActionInvoked(uint, QString)),
                              SLOT(OnNotificationClosed(uint, uint)));
}

void CWatch::OnActionInvoked(uint id, const QString& action) {
    if (id == 0 || id != m_nFriendsNotice || action != CDesktopNotifier::JoinAction() ||
        m_joinTarget == kNoServer)
        return;
    emit joinRequested(m_joinTarget);
}

void CWatch::OnNotificationClosed(uint id, uint) {
    if (id != 0 && id == m_nFriendsNotice) {
        m_nFriendsNotice = 0;
        m_joinTarget = kNoServer;
    }
}

CWatch::~CWatch() {
    RemoveCommandListener(m_ctx.commands, this);
    m_runner.Release();
}

void CWatch::ApplySettings() {
    if (m_bShutDown)
        return;
    const bool bChanged = m_ctx.settings.WatchMinutes != m_run.Minutes();
    if (bChanged)
        StopRefresh();
    // The same minutes keep the wait going; it is only armed anew.
    if (bChanged || (!m_probe && !m_runner.Driven())) {
        m_run.SetMinutes(m_ctx.settings.WatchMinutes, m_clock.Now());
        char next[64];
        m_run.FormatNext(next, sizeof next, m_clock.Now());
        if (bChanged && next[0])
            ShowStatus(m_ctx, next);
    }
    if (m_probe)
        m_runner.Drive(m_probe.get(), [this] { AfterProbeTurn(); });
    else
        DriveWait();
}

void CWatch::Shutdown() {
    StopRefresh();
    m_bShutDown = true;
    m_runner.Release();
}

void CWatch::DriveWait() {
    m_runner.Drive(m_run.Minutes() > 0 ? &m_run : nullptr, [this] { AfterWaitTurn(); });
}

void CWatch::AfterWaitTurn() {
    if (m_run.TakeDue())
        StartRefresh();
}

void CWatch::StartRefresh() {
    if (CommandRunning(m_ctx.commands) || !m_ctx.pView) {
        m_run.Deferred(m_clock.Now());
        DriveWait();
        return;
    }
    // What the user saw before the refresh is the mark to compare with.
    m_ctx.peopleAlerts.TakeAlerts();
    m_probe = std::make_unique<CWatchProbe>(
        m_ctx, *m_ctx.pView, ProbeOptionsFromSettings(m_ctx.settings, true), m_clock);
    m_runner.Drive(m_probe.get(), [this] { AfterProbeTurn(); });
    // An empty list has nothing to probe, and the adapter never turns a
    // finished run.
    if (m_probe->Finished())
        QMetaObject::invokeMethod(
            this, [this] { EndRefresh(); }, Qt::QueuedConnection);
}

void CWatch::AfterProbeTurn() {
    if (!m_probe || !m_ctx.pView)
        return;
    m_probe->ApplyFinished(*m_ctx.pView, m_ctx.settings.Notify != 0);
    if (!m_probe->Finished())
        return;
    // Out of the adapter's turn: the end tells the desktop and the status line.
    QMetaObject::invokeMethod(
        this, [this] { EndRefresh(); }, Qt::QueuedConnection);
}

void CWatch::EndRefresh() {
    if (!m_probe || !m_probe->Finished())
        return;
    // The adapter lets go of the run before it goes.
    m_run.Refreshed(m_clock.Now());
    DriveWait();
    m_probe.reset();
    ++m_nRefreshes;
    m_ctx.peopleAlerts.EndLook(true);
    TellAlerts();
    char next[64];
    m_run.FormatNext(next, sizeof next, m_clock.Now());
    char status[256];
    FormatText(status, sizeof status, "The list was refreshed. %s", next);
    ShowStatus(m_ctx, status);
    emit refreshed();
}

void CWatch::CommandStarting() {
    if (!m_probe)
        return;
    StopRefresh();
    // The refresh did not end: it comes again once the command is over.
    m_run.Deferred(m_clock.Now());
    if (!m_bShutDown)
        DriveWait();
}

void CWatch::StopRefresh() {
    if (!m_probe)
        return;
    // What finished is the records' already; the rest stays as it was.
    if (m_ctx.pView)
        m_probe->ApplyFinished(*m_ctx.pView, m_ctx.settings.Notify != 0);
    m_probe->Stop();
    m_runner.Release();
    m_probe.reset();
    ++m_nStopped;
    m_ctx.peopleAlerts.EndLook(false);
    TellAlerts();
}

void CWatch::TellAlerts() {
    for (const PeopleAlert& alert : m_ctx.peopleAlerts.TakeAlerts()) {
        if (!m_ctx.settings.Notify)
            continue;
        CDesktopNotifier::Options options;
        if (alert.bFriends) {
            // One notification of the friends on the desktop at a time: a new
            // one takes the place of the one still shown.
            options.replaces = m_nFriendsNotice;
            options.bJoin = alert.join != kNoServer;
            m_joinTarget = alert.join;
            QPointer<CWatch> self(this);
            options.shown = [self](unsigned id) {
                if (self)
                    self->m_nFriendsNotice = id;
            };
        }
        if (m_notifier.Notify(alert.summary.data(), alert.summary.size(), alert.body.data(),
                              alert.body.size(), options))
            ++m_nNotified;
    }
}
