/*
 * A small state machine around one due time. Process raises the due flag and starts waiting,
 * TakeDue hands that flag out once, and Refreshed or Deferred ends the wait by setting the next
 * due time from the moment it is given.
 */
#include "app/WatchRun.h"

#include "app/SettingRanges.h"
#include "platform/os/BoundedText.h"

void CWatchRun::SetMinutes(int nMinutes, TimePoint now) {
    m_nMinutes = nMinutes >= 1 && settingrange::kWatchMinutes.Holds(nMinutes) ? nMinutes : 0;
    m_bDue = false;
    m_bWaitingForRefresh = false;
    m_due = m_nMinutes > 0 ? now + std::chrono::minutes(m_nMinutes) : kNeverDue;
}

TimePoint CWatchRun::NextDue() const {
    return m_bStopped || m_bWaitingForRefresh ? kNeverDue : m_due;
}

void CWatchRun::Process(const Ready&, TimePoint now) {
    // While waiting, a passed due time must not fire again, so one due time gives one refresh
    // however often this is called.
    if (m_bStopped || m_bWaitingForRefresh || m_due == kNeverDue || now < m_due)
        return;
    m_bDue = true;
    m_bWaitingForRefresh = true;
}

bool CWatchRun::TakeDue() {
    const bool bDue = m_bDue;
    m_bDue = false;
    return bDue;
}

void CWatchRun::Refreshed(TimePoint now) {
    m_bWaitingForRefresh = false;
    m_bDue = false;
    m_due = m_nMinutes > 0 ? now + std::chrono::minutes(m_nMinutes) : kNeverDue;
}

void CWatchRun::Deferred(TimePoint now) {
    m_bWaitingForRefresh = false;
    m_bDue = false;
    m_due = m_nMinutes > 0 ? now + kRetry : kNeverDue;
}

void CWatchRun::FormatNext(char* text, std::size_t size, TimePoint now) const {
    if (size == 0)
        return;
    text[0] = '\0';
    if (m_nMinutes == 0 || m_due == kNeverDue)
        return;
    const auto left = m_due > now ? m_due - now : TimePoint::duration::zero();
    // Adding 59 rounds up: 61 seconds left give 120 / 60 = 2 minutes, 60 give 119 / 60 = 1.
    const long long minutes =
        (std::chrono::duration_cast<std::chrono::seconds>(left).count() + 59) / 60;
    if (minutes <= 0)
        CopyText(text, size, "Next refresh now.");
    else
        FormatText(text, size, "Next refresh in %lld minute%s.", minutes, minutes == 1 ? "" : "s");
}
