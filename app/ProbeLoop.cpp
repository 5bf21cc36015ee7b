/*
 * Drives a probe run to its end and passes each finished record to the caller. RunProbes adds the
 * run to a driver, whose callback empties the run's completed records into onDone and then lets
 * CProbeStatus refresh the counter.
 */
#include "app/ProbeLoop.h"

#include "app/RunDriver.h"
#include "app/Settings.h"
#include "app/Views.h"
#include "platform/os/BoundedText.h"

#include <chrono>
#include <optional>
#include <string>

namespace {
constexpr auto kStatusInterval = std::chrono::milliseconds(100);
} // namespace

std::string Ipv6LeftOutNote(int nLeftOut) {
    if (nLeftOut <= 0)
        return {};
    return FormatString(" %d IPv6 servers were left out: this machine has no IPv6.", nLeftOut);
}

void CProbeStatus::Update(const CProbeRun& run, TimePoint now, bool bStopped) {
    // A change in flight alone repaints nothing, and m_last moves only when a text is shown. As
    // m_nShownDone starts at -1, a count of 0 can be shown; the last count may stay unshown when
    // it comes within the interval.
    if (bStopped || run.Done() == m_nShownDone || now - m_last < kStatusInterval)
        return;
    m_last = now;
    m_nShownDone = run.Done();
    m_status.SetStatusText(FormatString("Probing: %d of %d done, %d in flight", run.Done(),
                                        run.Total(), run.InFlight())
                               .c_str());
}

ProbeOptions ProbeOptionsFromSettings(const Settings& settings, bool bPing) {
    ProbeOptions options;
    options.bPing = bPing;
    options.nPings = settings.NbrPings;
    options.nPingWaitMs = settings.PingResp;
    options.nQueryWaitMs = settings.QueryResp;
    options.nMaxInFlight = settings.MaxProbes;
    options.nSendRate = settings.SendRate;
    return options;
}

void RunProbes(CProbeRun& run, const std::function<void(CServerInfo*)>& onDone,
               IStatusView* pCountIn, CRunDriver* pDriver, const int* pStop) {
    IClock& clock = run.Clock();
    CRunDriver own(clock, pStop);
    // With a driver passed in, pStop has no effect: it reaches only the local one.
    CRunDriver& driver = pDriver ? *pDriver : own;
    driver.Add(run);
    std::optional<CProbeStatus> status;
    if (pCountIn)
        status.emplace(*pCountIn);
    driver.RunToEnd([&] {
        for (CServerInfo* info : run.TakeCompleted())
            onDone(info);
        if (status)
            status->Update(run, clock.Now(), driver.Stopped());
    });
    driver.Remove(run);
    // Takes what completed after the callback last ran, so that no finished record misses onDone.
    for (CServerInfo* info : run.TakeCompleted())
        onDone(info);
}
