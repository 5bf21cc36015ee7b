// The watch's refresh as a run beside the window: the servers of the shown
// lines probed again with the options and the pace of Refresh, on copies of
// their records (app/ProbedCopy.h). Whoever drives it hands each finished
// server to its record and line through ApplyFinished; Stop leaves every
// server not yet finished as it was, and a record deleted meanwhile is
// never touched.
#pragma once

#include "platform/os/Run.h"
#include "probe/ProbeRun.h"

#include <memory>
#include <vector>

class CServerInfo;
class IListView;
struct CVarnContext;

class CWatchProbe final : public IRun {
public:
    CWatchProbe(CVarnContext& ctx, const IListView& view, const ProbeOptions& options,
                CPacedClock& clock);
    ~CWatchProbe() override;
    CWatchProbe(const CWatchProbe&) = delete;
    CWatchProbe& operator=(const CWatchProbe&) = delete;

    std::vector<Wait> Fds() const override { return m_run.Fds(); }
    TimePoint NextDue() const override { return m_run.NextDue(); }
    void Process(const Ready& ready, TimePoint now) override { m_run.Process(ready, now); }
    bool Finished() const override { return m_run.Finished(); }
    void Stop() override { m_run.Stop(); }

    // The servers finished since the last call go to their records and
    // lines; with bNotify the alerts look at each (app/PeopleAlerts.h).
    // Returns how many records took a result.
    int ApplyFinished(IListView& view, bool bNotify);

    int Total() const { return m_run.Total(); }
    int Applied() const { return m_nApplied; }

private:
    CVarnContext& m_ctx;
    std::vector<std::unique_ptr<CServerInfo>> m_copies;
    CProbeRun m_run;
    int m_nApplied = 0;
};
