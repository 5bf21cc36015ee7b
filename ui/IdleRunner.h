// Drives a run while no command runs: a socket notifier for each socket it
// waits on and one single-shot timer at its next due time, re-armed after
// each Process. Nothing wakes it in between. A notification that comes while
// a command pumps events is served there like any other; the run is never
// processed inside its own Process or the caller's afterProcess, and no
// event loop of its own is ever started.
#pragma once

#include "platform/os/Clock.h"
#include "platform/os/Run.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <functional>
#include <vector>

class CIdleRunner final : public QObject {
    Q_OBJECT

public:
    explicit CIdleRunner(QObject* parent, IClock& clock);
    ~CIdleRunner() override;
    CIdleRunner(const CIdleRunner&) = delete;
    CIdleRunner& operator=(const CIdleRunner&) = delete;

    // Drives the run from now on, or none when null; afterProcess follows
    // every Process and may itself drive another run, release this one or
    // delete the runner. The run must outlive its place here.
    void Drive(IRun* run, std::function<void()> afterProcess = {});
    void Release() { Drive(nullptr); }
    IRun* Driven() const { return m_run; }
    // How often the run has been processed so far.
    int Turns() const { return m_nTurns; }

private:
    struct Watch {
        QSocketNotifier* notifier;
        Wait wait;
    };

    void Turn(const Ready& ready);
    void Arm();
    void Disarm();

    IClock& m_clock;
    IRun* m_run = nullptr;
    std::function<void()> m_afterProcess;
    std::vector<Watch> m_watches;
    QTimer m_timer;
    bool m_bTurning = false;
    int m_nTurns = 0;
};
