#include "app/ProbeLoop.h"

#include "app/RunDriver.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "platform/os/RunControl.h"

#include <chrono>
#include <cstring>

namespace {
constexpr auto kStatusInterval = std::chrono::milliseconds(100);
} // namespace

void AppendIpv6LeftOut(char* pszText, std::size_t size, int nLeftOut) {
    if (nLeftOut <= 0 || !pszText || size == 0)
        return;
    const std::size_t used = std::strlen(pszText);
    if (used + 1 >= size)
        return;
    FormatText(pszText + used, size - used,
               " %d IPv6 servers were left out: this machine has no IPv6.", nLeftOut);
}

void CProbeStatus::Update(const CProbeRun& run, TimePoint now, bool bStopped) {
    if (bStopped || run.Done() == m_nShownDone || now - m_last < kStatusInterval)
        return;
    char szText[128];
    FormatText(szText, sizeof szText, "Probing: %d of %d done, %d in flight", run.Done(),
               run.Total(), run.InFlight());
    m_last = now;
    m_nShownDone = run.Done();
    SetStatus(szText); // pumps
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

void RunProbes(CProbeRun& run, const std::function<void(CServerInfo*)>& onDone, bool bCountInStatus,
               const int* pStop) {
    IClock& clock = run.Clock();
    CRunDriver driver(clock, pStop);
    driver.Add(run);
    CProbeStatus status;
    driver.RunToEnd([&] {
        for (CServerInfo* info : run.TakeCompleted())
            onDone(info);
        if (bCountInStatus)
            status.Update(run, clock.Now(), driver.Stopped());
    });
    for (CServerInfo* info : run.TakeCompleted())
        onDone(info);
}
