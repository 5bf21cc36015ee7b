#include "ui/IdleRunner.h"

#include <QPointer>

#include <algorithm>
#include <chrono>

namespace {
// A due time further off is met by waking then and asking again.
constexpr long long kLongestTimerMs = 3600 * 1000;
} // namespace

CIdleRunner::CIdleRunner(QObject* parent, IClock& clock) : QObject(parent), m_clock(clock) {
    m_timer.setSingleShot(true);
    // A coarse timer may fire a little early, which costs a turn for nothing.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { Turn(Ready{}); });
}

CIdleRunner::~CIdleRunner() {
    Disarm();
}

void CIdleRunner::Drive(IRun* run, std::function<void()> afterProcess) {
    if (run != m_run) {
        // A socket of a run gone may have left its number to a new one.
        for (const Watch& watch : m_watches) {
            watch.notifier->setEnabled(false);
            watch.notifier->deleteLater();
        }
        m_watches.clear();
    }
    m_run = run;
    m_afterProcess = std::move(afterProcess);
    // Inside a turn the new run is armed once the turn ends.
    if (!m_bTurning)
        Arm();
}

void CIdleRunner::Turn(const Ready& ready) {
    if (!m_run || m_bTurning)
        return;
    // Quiet while the run is processed: a loop someone pumps meanwhile sees
    // no notification of this run at all, so it is neither re-entered nor
    // woken again and again for data it is about to read.
    Disarm();
    m_bTurning = true;
    ++m_nTurns;
    m_run->Process(ready, m_clock.Now());
    QPointer<CIdleRunner> self(this);
    if (m_afterProcess) {
        // A copy: the call may drive another run and replace it.
        const std::function<void()> after = m_afterProcess;
        after();
    }
    if (!self)
        return;
    m_bTurning = false;
    Arm();
}

void CIdleRunner::Arm() {
    std::vector<Wait> waits;
    TimePoint due = kNeverDue;
    if (m_run && !m_run->Finished()) {
        waits = m_run->Fds();
        due = m_run->NextDue();
    }
    // Notifiers of sockets still waited on the same way are kept.
    std::vector<Watch> kept;
    for (const Watch& watch : m_watches) {
        const bool bWanted = std::any_of(waits.begin(), waits.end(), [&](const Wait& w) {
            return w.fd == watch.wait.fd && w.bWrite == watch.wait.bWrite;
        });
        if (bWanted) {
            watch.notifier->setEnabled(true);
            kept.push_back(watch);
        } else {
            watch.notifier->setEnabled(false);
            // It may be the one whose signal is being delivered.
            watch.notifier->deleteLater();
        }
    }
    m_watches = std::move(kept);
    for (const Wait& w : waits) {
        if (w.fd < 0)
            continue;
        const bool bHave = std::any_of(m_watches.begin(), m_watches.end(), [&](const Watch& watch) {
            return watch.wait.fd == w.fd && watch.wait.bWrite == w.bWrite;
        });
        if (bHave)
            continue;
        auto* notifier = new QSocketNotifier(
            w.fd, w.bWrite ? QSocketNotifier::Write : QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this,
                [this, w](QSocketDescriptor, QSocketNotifier::Type) {
                    Ready ready;
                    ready.Mark(w.fd, !w.bWrite, w.bWrite);
                    Turn(ready);
                });
        m_watches.push_back({notifier, w});
    }
    if (due == kNeverDue) {
        m_timer.stop();
        return;
    }
    const TimePoint now = m_clock.Now();
    long long ms = 0;
    if (due > now)
        // Rounded up, so the run is not woken a little before it is due.
        ms = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
    m_timer.start(static_cast<int>(std::min(ms, kLongestTimerMs)));
}

void CIdleRunner::Disarm() {
    m_timer.stop();
    for (const Watch& watch : m_watches)
        watch.notifier->setEnabled(false);
}
