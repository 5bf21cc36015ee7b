/*
 * Keeps the time limits and the outcome of a fetch, while the derived class moves the data in
 * Advance. Succeed and Fail both end in Finish, after which Process and Stop do nothing and Fds is
 * empty.
 */
#include "sources/SourceRun.h"

#include <algorithm>
#include <chrono>

namespace {
// The most bytes one Process takes in, so that a source whose data never
// stops still hands the turn back to its driver (and Stop) soon.
constexpr int kProcessBudget = 65536;

std::string Duration(int ms) {
    // 30000 gives "30 s", but 1500 gives "1500 ms": only whole seconds are shortened.
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}
} // namespace

std::string IdleStatus(const char* pszHost, int nIdleLimitMs) {
    return std::string(pszHost) + ": no data for " + Duration(nIdleLimitMs);
}

std::string OverdueStatus(const char* pszHost, int nTotalLimitMs) {
    return std::string(pszHost) + ": not done after " + Duration(nTotalLimitMs);
}

std::vector<Wait> CSourceRun::Fds() const {
    return m_bFinished ? std::vector<Wait>{} : Waits();
}

TimePoint CSourceRun::NextDue() const {
    if (m_bFinished)
        return kNeverDue;
    // Before the first Process m_now is still the clock's epoch, so a new run is due at once.
    if (!m_bBegun || DueAtOnce())
        return m_now;
    return std::min(m_idleEnd, m_totalEnd);
}

void CSourceRun::Process(const Ready& ready, TimePoint now) {
    if (m_bFinished)
        return;
    m_now = now;
    // Both limits count from the first Process, not from construction.
    if (!m_bBegun) {
        m_bBegun = true;
        m_idleEnd = now + std::chrono::milliseconds(m_options.nIdleLimitMs);
        m_totalEnd = now + std::chrono::milliseconds(m_options.nTotalLimitMs);
    }
    const bool bMoved = Advance(ready, kProcessBudget);
    // Advance may have ended the run itself; a limit checked now would overwrite that result.
    if (m_bFinished)
        return;
    if (bMoved || m_bRestart)
        m_idleEnd = now + std::chrono::milliseconds(m_options.nIdleLimitMs);
    m_bRestart = false;
    // Progress never moves m_totalEnd. When both limits have passed, the overdue text is the one
    // shown.
    if (now >= m_totalEnd)
        Fail(OverdueStatus(Host(), m_options.nTotalLimitMs));
    else if (now >= m_idleEnd)
        Fail(IdleStatus(Host(), m_options.nIdleLimitMs));
}

void CSourceRun::Stop() {
    if (!m_bFinished)
        Fail();
}

std::vector<std::string> CSourceRun::TakeStatuses() {
    std::vector<std::string> taken;
    taken.swap(m_statuses);
    return taken;
}

void CSourceRun::Succeed(std::string text) {
    m_text = std::move(text);
    m_bFetched = true;
    Finish();
}

void CSourceRun::Fail(std::string failure, bool bHere) {
    m_failure = std::move(failure);
    m_bFailedHere = bHere;
    // Gathered before Finish, which releases the connection.
    m_text = Gathered();
    m_bFetched = false;
    Finish();
}

void CSourceRun::Finish() {
    m_bFinished = true;
    Release();
}
