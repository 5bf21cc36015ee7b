#include "cli/QueryDetails.h"

#include "app/ProbeLoop.h"
#include "app/RunDriver.h"
#include "cli/DetailsOutput.h"
#include "cli/QueryArgs.h"
#include "probe/DetailsRun.h"

#include <chrono>
#include <cstdio>

namespace {
// A round never takes this long: a hundred rules and 255 players at twenty
// requests a second, every one answered; silence ends sooner.
constexpr auto kRoundLimit = std::chrono::seconds(60);
} // namespace

int RunDetailsQuery(const QueryArgs& args, CPacedClock& clock) {
    std::string dotted;
    CServerInfo info;
    if (!ParseAddressAndPort(args.details, dotted, info.m_addr))
        return 2;

    // The probe fills the header and tells which way to ask for the rest.
    ProbeOptions probe;
    probe.bPing = false;
    probe.nQueryWaitMs = args.nQueryWaitMs;
    CProbeRun run(probe, clock);
    run.Add(&info);
    RunProbes(
        run, [](CServerInfo*) {}, nullptr);
    if (args.bStatus)
        info.m_family = ProtocolFamily::DarkPlacesText;

    DetailsOptions options;
    options.nRequestWaitMs = args.nQueryWaitMs;
    options.nRounds = 1;
    CDetailsRun details(info, options, clock);
    CRunDriver driver(clock);
    driver.Add(details);
    driver.RunToEnd({}, clock.Now() + kRoundLimit);
    const ServerDetails& d = details.Details();
    const std::string text = args.bJson ? DetailsJson(d) + "\n" : DetailsText(d);
    std::fputs(text.c_str(), stdout);
    return d.bEverAnswered && !d.bSilent ? 0 : 1;
}
