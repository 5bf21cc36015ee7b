// The watch on the window: the run that waits for the next refresh, driven
// by the idle adapter while no command runs, the refresh itself, the status
// line's word on the next one, and the desktop notifications of what the
// refresh found.
#pragma once

#include "app/WatchRun.h"
#include "platform/qt/DesktopNotifier.h"
#include "ui/IdleRunner.h"

#include <QObject>

class CWatch final : public QObject {
    Q_OBJECT

public:
    explicit CWatch(QObject* parent = nullptr, IClock& clock = RealClock(),
                    const CDesktopNotifier& notifier = CDesktopNotifier());
    ~CWatch() override;

    // Takes the minutes from the settings: a change starts the wait anew,
    // the same minutes arm it again where it stands.
    void ApplySettings();
    const CWatchRun& Run() const { return m_run; }
    const CIdleRunner& Runner() const { return m_runner; }
    int Refreshes() const { return m_nRefreshes; }
    int Notified() const { return m_nNotified; }

signals:
    // A refresh has ended: a close that came meanwhile may finish now.
    void refreshEnded();

private:
    void AfterProcess();
    void RefreshNow();

    IClock& m_clock;
    CDesktopNotifier m_notifier;
    CWatchRun m_run;
    CIdleRunner m_runner;
    int m_nRefreshes = 0;
    int m_nNotified = 0;
};
