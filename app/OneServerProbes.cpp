/*
 * Measures one server by putting it alone into a probe run and driving that run to its result. The
 * ping and the query differ only in the options they derive from the settings before both go
 * through RunOne.
 */
#include "app/OneServerProbes.h"

#include "app/ProbeLoop.h"
#include "app/Settings.h"
#include "app/Views.h"
#include "servers/ServerInfo.h"

#include <string>

namespace {
void RunOne(CServerInfo* pInfo, const ProbeOptions& options, CPacedClock& clock,
            CRunDriver* pDriver = nullptr, const int* pStop = nullptr) {
    CProbeRun run(options, clock);
    run.Add(pInfo);
    // The per-server callback is empty because the caller already holds the one record being
    // probed.
    RunProbes(
        run, [](CServerInfo*) {}, nullptr, pDriver, pStop);
}
} // namespace

void PingServer(IStatusView& status, const Settings& settings, CServerInfo* pInfo, int nCount,
                int nTimeout, CPacedClock& clock, const int* pStop) {
    status.SetStatusText(("Pinging " + ServerText(pInfo->m_addr)).c_str());
    ProbeOptions options = ProbeOptionsFromSettings(settings, true);
    // With the query off only the echo series is left, its count and wait taken from the caller.
    options.bQuery = false;
    options.nPings = nCount;
    options.nPingWaitMs = nTimeout;
    RunOne(pInfo, options, clock, nullptr, pStop);
}

void QueryServer(const Settings& settings, CServerInfo* pInfo, int nTimeout, CPacedClock& clock,
                 CRunDriver* pDriver, const int* pStop) {
    ProbeOptions options = ProbeOptionsFromSettings(settings, false);
    options.nQueryWaitMs = nTimeout;
    RunOne(pInfo, options, clock, pDriver, pStop);
}
