#include "app/OneServerProbes.h"

#include "app/ProbeLoop.h"
#include "app/Settings.h"
#include "platform/os/RunControl.h"
#include "servers/ServerInfo.h"

#include <string>

namespace {
void RunOne(CServerInfo* pInfo, const ProbeOptions& options, CPacedClock& clock,
            CRunDriver* pDriver = nullptr) {
    CProbeRun run(options, clock);
    run.Add(pInfo);
    RunProbes(
        run, [](CServerInfo*) {}, false, pDriver);
}
} // namespace

void PingServer(CServerInfo* pInfo, int nCount, int nTimeout, CPacedClock& clock) {
    SetStatus(("Pinging " + ServerText(pInfo->m_addr)).c_str());
    ProbeOptions options = ProbeOptionsFromSettings(true);
    options.bQuery = false;
    options.nPings = nCount;
    options.nPingWaitMs = nTimeout;
    RunOne(pInfo, options, clock);
}

void QueryServer(CServerInfo* pInfo, int nTimeout, CPacedClock& clock, CRunDriver* pDriver) {
    ProbeOptions options = ProbeOptionsFromSettings(false);
    options.nQueryWaitMs = nTimeout;
    RunOne(pInfo, options, clock, pDriver);
}
