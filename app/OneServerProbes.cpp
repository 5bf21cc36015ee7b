#include "app/OneServerProbes.h"

#include "app/ProbeLoop.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "platform/os/RunControl.h"
#include "servers/ServerInfo.h"

namespace {
void RunOne(CServerInfo* pInfo, const ProbeOptions& options, CPacedClock& clock, const int* pStop) {
    CProbeRun run(options, clock);
    run.Add(pInfo);
    RunProbes(
        run, [](CServerInfo*) {}, false, pStop);
}
} // namespace

void PingServer(const Settings& settings, CServerInfo* pInfo, int nCount, int nTimeout,
                CPacedClock& clock, const int* pStop) {
    char szText[256];
    FormatText(szText, sizeof szText, "Pinging %s", ServerText(pInfo->m_addr).c_str());
    SetStatus(szText);
    ProbeOptions options = ProbeOptionsFromSettings(settings, true);
    options.bQuery = false;
    options.nPings = nCount;
    options.nPingWaitMs = nTimeout;
    RunOne(pInfo, options, clock, pStop);
}

void QueryServer(const Settings& settings, CServerInfo* pInfo, int nTimeout, CPacedClock& clock,
                 const int* pStop) {
    ProbeOptions options = ProbeOptionsFromSettings(settings, false);
    options.nQueryWaitMs = nTimeout;
    RunOne(pInfo, options, clock, pStop);
}
