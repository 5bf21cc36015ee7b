#include "ui/Watch.h"

#include "app/PeopleAlerts.h"
#include "app/Settings.h"
#include "app/WatchRefresh.h"
#include "platform/os/BoundedText.h"
#include "platform/os/RunControl.h"

#include <QPointer>

#include <cstring>

CWatch::CWatch(QObject* parent, IClock& clock, const CDesktopNotifier& notifier)
    : QObject(parent), m_clock(clock), m_notifier(notifier), m_runner(this, clock) {}

CWatch::~CWatch() {
    m_runner.Release();
}

void CWatch::ApplySettings() {
    // The same minutes keep the wait going; it is only armed anew.
    if (g_Settings.WatchMinutes != m_run.Minutes() || !m_runner.Driven()) {
        const bool bChanged = g_Settings.WatchMinutes != m_run.Minutes();
        m_run.SetMinutes(g_Settings.WatchMinutes, m_clock.Now());
        char next[64];
        m_run.FormatNext(next, sizeof next, m_clock.Now());
        if (bChanged && next[0])
            SetStatus(next);
    }
    m_runner.Drive(m_run.Minutes() > 0 ? &m_run : nullptr, [this] { AfterProcess(); });
}

void CWatch::AfterProcess() {
    if (!m_run.TakeDue())
        return;
    // Out of the adapter's turn: the refresh pumps events.
    QMetaObject::invokeMethod(
        this, [this] { RefreshNow(); }, Qt::QueuedConnection);
}

void CWatch::RefreshNow() {
    if (!RefreshWatched()) {
        m_run.Deferred(m_clock.Now());
        m_runner.Drive(&m_run, [this] { AfterProcess(); });
        return;
    }
    // The window may have been closed while the refresh pumped events.
    QPointer<CWatch> self(this);
    emit refreshEnded();
    if (!self)
        return;
    ++m_nRefreshes;
    for (const PeopleAlert& alert : g_PeopleAlerts.TakeAlerts()) {
        if (g_Settings.Notify && m_notifier.Notify(alert.summary.data(), alert.summary.size(),
                                                   alert.body.data(), alert.body.size()))
            ++m_nNotified;
    }
    m_run.Refreshed(m_clock.Now());
    // The adapter re-arms only after a turn of its own; the new due time
    // needs a drive anew.
    m_runner.Drive(&m_run, [this] { AfterProcess(); });
    char next[64];
    m_run.FormatNext(next, sizeof next, m_clock.Now());
    char status[256];
    FormatText(status, sizeof status, "The list was refreshed. %s", next);
    SetStatus(status);
}
