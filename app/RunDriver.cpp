#include "app/RunDriver.h"

#include "platform/os/EventPump.h"
#include "platform/os/PollWait.h"

#include <algorithm>

void CRunDriver::Add(IRun& run) {
    // A run added twice would be processed twice in each turn.
    if (std::find(m_runs.begin(), m_runs.end(), &run) == m_runs.end())
        m_runs.push_back(&run);
}

void CRunDriver::Remove(IRun& run) {
    m_runs.erase(std::remove(m_runs.begin(), m_runs.end(), &run), m_runs.end());
}

bool CRunDriver::AllFinished() const {
    return std::all_of(m_runs.begin(), m_runs.end(),
                       [](const IRun* run) { return run->Finished(); });
}

void CRunDriver::StopAll() {
    // A copy: stopping may not add, but a caller's run list must not move
    // under the loop either way.
    const std::vector<IRun*> runs = m_runs;
    for (IRun* run : runs)
        if (!run->Finished())
            run->Stop();
}

void CRunDriver::Turn(int nMaxWaitMs) {
    const std::vector<IRun*> runs = m_runs;
    std::vector<Wait> waits;
    TimePoint due = kNeverDue;
    for (const IRun* run : runs) {
        if (run->Finished())
            continue;
        for (const Wait& wait : run->Fds())
            waits.push_back(wait);
        due = std::min(due, run->NextDue());
    }
    int nWaitMs = std::max(nMaxWaitMs, 0);
    const TimePoint now = m_clock.Now();
    if (due != kNeverDue) {
        if (due <= now) {
            nWaitMs = 0;
        } else {
            // Rounded up, so a run is not woken a little before it is due.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
            // With 3.2 ms left and a limit of 10 the wait is 4 ms; with 5000 left it is 10. The
            // minimum is taken before narrowing to int.
            nWaitMs = static_cast<int>(std::min<long long>(left, nWaitMs));
        }
    }
    Ready ready;
    PollWaits(waits, nWaitMs, ready);
    // Read again, as the poll may have used up the wait.
    const TimePoint after = m_clock.Now();
    for (IRun* run : runs)
        if (!run->Finished())
            run->Process(ready, after);
}

bool CRunDriver::RunToEnd(const std::function<void()>& afterTurn, TimePoint deadline) {
    // An event pumped below may not drive this driver a second time.
    if (m_bRunning)
        return false;
    m_bRunning = true;
    bool bWhole = true;
    while (!AllFinished()) {
        if (Stopped() || m_clock.Now() >= deadline) {
            StopAll();
            bWhole = false;
            break;
        }
        Turn();
        if (afterTurn)
            afterTurn();
        PumpWaitingEvents();
    }
    if (!bWhole && afterTurn)
        afterTurn();
    m_bRunning = false;
    return bWhole && !Stopped();
}
