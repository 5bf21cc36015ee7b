#include "app/ProbeLoop.h"

#include "app/RunDriver.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "platform/os/RunControl.h"

#include <chrono>

namespace {
// The status line changes no more often than this, so a fast run does not
// spend its time repainting a counter.
constexpr auto kStatusInterval = std::chrono::milliseconds(100);
} // namespace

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

void RunProbes(CProbeRun& run, const std::function<void(CServerInfo*)>& onDone,
               bool bCountInStatus) {
    IClock& clock = run.Clock();
    CRunDriver driver(clock);
    driver.Add(run);
    TimePoint lastStatus{};
    int nShownDone = -1;
    driver.RunToEnd([&] {
        for (CServerInfo* info : run.TakeCompleted())
            onDone(info);
        const TimePoint now = clock.Now();
        if (bCountInStatus && !g_bAbort && run.Done() != nShownDone &&
            now - lastStatus >= kStatusInterval) {
            char szText[128];
            FormatText(szText, sizeof szText, "Probing: %d of %d done, %d in flight", run.Done(),
                       run.Total(), run.InFlight());
            lastStatus = now;
            nShownDone = run.Done();
            SetStatus(szText); // pumps
        }
    });
    for (CServerInfo* info : run.TakeCompleted())
        onDone(info);
}
