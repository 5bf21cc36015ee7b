// The watch on the window: the run that waits for the next refresh and the
// refresh itself as a run beside the window (app/WatchProbe.h), both driven
// by the idle adapter while no command runs; the status line's word on the
// next refresh, and the desktop notifications of what the refresh found.
// A command that starts stops the refresh first; the watch then looks again
// shortly.
#pragma once

#include "app/CommandGuard.h"
#include "app/WatchProbe.h"
#include "app/WatchRun.h"
#include "platform/qt/DesktopNotifier.h"
#include "ui/IdleRunner.h"

#include <QObject>

#include <memory>

struct CVarnContext;

class CWatch final : public QObject, private ICommandListener {
    Q_OBJECT

public:
    // The waits and the refresh go by the clock given, within its pace.
    CWatch(QObject* parent, CVarnContext& ctx, CPacedClock& clock,
           const CDesktopNotifier& notifier = CDesktopNotifier());
    ~CWatch() override;

    // Takes the minutes from the settings: a change starts the wait anew,
    // the same minutes arm it again where it stands.
    void ApplySettings();
    // Ends a refresh under way and every wait, for a window that closes.
    void Shutdown();
    const CWatchRun& Run() const { return m_run; }
    const CIdleRunner& Runner() const { return m_runner; }
    // The refresh under way, or null.
    const CWatchProbe* Probe() const { return m_probe.get(); }
    int Refreshes() const { return m_nRefreshes; }
    int Stopped() const { return m_nStopped; }
    int Notified() const { return m_nNotified; }

    // The id of the friends' notification while it is shown, else 0.
    unsigned FriendsNotice() const { return m_nFriendsNotice; }

signals:
    // A refresh has ended and its results are in the records.
    void refreshed();
    // Join in the friends' notification was chosen, for that server.
    void joinRequested(ServerId id);

private slots:
    // The Notifications service's signals.
    void OnActionInvoked(uint id, const QString& action);
    void OnNotificationClosed(uint id, uint reason);

private:
    void CommandStarting() override;
    void DriveWait();
    void AfterWaitTurn();
    void AfterProbeTurn();
    void StartRefresh();
    void EndRefresh();
    void StopRefresh();
    void TellAlerts();

    CVarnContext& m_ctx;
    CPacedClock& m_clock;
    CDesktopNotifier m_notifier;
    CWatchRun m_run;
    std::unique_ptr<CWatchProbe> m_probe;
    CIdleRunner m_runner;
    int m_nRefreshes = 0;
    int m_nStopped = 0;
    int m_nNotified = 0;
    bool m_bShutDown = false;
    // The friends' notification on the desktop and the server its Join
    // takes the user to.
    unsigned m_nFriendsNotice = 0;
    ServerId m_joinTarget = kNoServer;
};
