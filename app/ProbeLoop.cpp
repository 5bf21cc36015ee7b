#include "app/ProbeLoop.h"

#include "app/RunDriver.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "platform/os/RunControl.h"

#include <chrono>
#include <string>

namespace {
constexpr auto kStatusInterval = std::chrono::milliseconds(100);
int g_nLastIpv6LeftOut = 0;
} // namespace

std::string Ipv6LeftOutNote() {
    if (g_nLastIpv6LeftOut <= 0)
        return {};
    return FormatString(" %d IPv6 servers were left out: this machine has no IPv6.",
                        g_nLastIpv6LeftOut);
}

void CProbeStatus::Update(const CProbeRun& run, TimePoint now, bool bStopped) {
    if (bStopped || run.Done() == m_nShownDone || now - m_last < kStatusInterval)
        return;
    m_last = now;
    m_nShownDone = run.Done();
    SetStatus(FormatString("Probing: %d of %d done, %d in flight", run.Done(), run.Total(),
                           run.InFlight())
                  .c_str());
}

ProbeOptions ProbeOptionsFromSettings(bool bPing) {
    ProbeOptions options;
    options.bPing = bPing;
    options.nPings = g_Settings.NbrPings;
    options.nPingWaitMs = g_Settings.PingResp;
    options.nQueryWaitMs = g_Settings.QueryResp;
    options.nMaxInFlight = g_Settings.MaxProbes;
    options.nSendRate = g_Settings.SendRate;
    return options;
}

void RunProbes(CProbeRun& run, const std::function<void(CServerInfo*)>& onDone, bool bCountInStatus,
               CRunDriver* pDriver, const int* pStop) {
    IClock& clock = run.Clock();
    CRunDriver own(clock, pStop);
    CRunDriver& driver = pDriver ? *pDriver : own;
    driver.Add(run);
    CProbeStatus status;
    driver.RunToEnd([&] {
        for (CServerInfo* info : run.TakeCompleted())
            onDone(info);
        if (bCountInStatus)
            status.Update(run, clock.Now(), driver.Stopped());
    });
    driver.Remove(run);
    for (CServerInfo* info : run.TakeCompleted())
        onDone(info);
    NoteIpv6LeftOut(run);
}

void NoteIpv6LeftOut(const CProbeRun& run) {
    g_nLastIpv6LeftOut = run.Ipv6LeftOut();
}
