// The watch: "Refresh every N minutes" as a run that only waits. The idle
// adapter drives it while no command runs; it wakes at its due time alone
// and says so through TakeDue, and whoever drives it refreshes the list
// and tells it when that is done, or that it must wait a little longer
// because a command runs.
#pragma once

#include "platform/os/Run.h"

#include <chrono>
#include <cstddef>

class CWatchRun final : public IRun {
public:
    // When the refresh could not start: the next look comes this much later.
    static constexpr std::chrono::seconds kRetry{10};

    // 0 minutes switches it off; 1 to 60 schedule the next refresh that
    // many minutes from now. Anything else is taken as off.
    void SetMinutes(int nMinutes, TimePoint now);
    int Minutes() const { return m_nMinutes; }

    std::vector<Wait> Fds() const override { return {}; }
    TimePoint NextDue() const override;
    void Process(const Ready& ready, TimePoint now) override;
    bool Finished() const override { return m_bStopped; }
    void Stop() override { m_bStopped = true; }

    // True once after the due time has come; no further due time comes
    // until Refreshed or Deferred.
    bool TakeDue();
    void Refreshed(TimePoint now);
    void Deferred(TimePoint now);

    // "Next refresh in 5 minutes." and the like; "" while off. Minutes are
    // rounded up, so the text never says a refresh comes sooner than it does.
    void FormatNext(char* text, std::size_t size, TimePoint now) const;

private:
    int m_nMinutes = 0;
    TimePoint m_due = kNeverDue;
    bool m_bDue = false;
    bool m_bWaitingForRefresh = false;
    bool m_bStopped = false;
};
