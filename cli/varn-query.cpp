// varn-query: probes servers from the command line with the window's engine,
// without any widget or display.
#include "app/Countries.h"
#include "app/Strings.h"
#include "cli/QueryArgs.h"
#include "cli/QueryDetails.h"
#include "cli/QueryGather.h"
#include "cli/QueryHub.h"
#include "cli/QueryOutput.h"
#include "cli/QueryPlayers.h"
#include "cli/QueryServers.h"
#include "platform/os/IcmpEcho.h"
#include "platform/os/OutOfMemory.h"
#include "servers/ServerInfo.h"

#include <QCoreApplication>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace {
constexpr int kUsageError = 2;
} // namespace

int main(int argc, char** argv) try {
    EndOnOutOfMemory("varn-query");
    QueryArgs args;
    std::string error;
    if (!ParseQueryArgs(argc, argv, args, error)) {
        std::fprintf(stderr, "varn-query: %s\n%s", error.c_str(), QueryHelpHint());
        return kUsageError;
    }
    if (args.bHelp) {
        std::fputs(QueryUsage(), stdout);
        return 0;
    }
    if (args.bVersion) {
        std::printf("varn-query (%s)\n", kVersionText);
        return 0;
    }
    // Every run of this command keeps time by one clock, and its pace.
    CPacedClock clock(RealClock());
    if (!args.details.empty()) {
        QCoreApplication app(argc, argv);
        return RunDetailsQuery(args, clock);
    }
    if (!OpenCountries())
        std::fprintf(stderr, "varn-query: %s\n", CountriesNote().c_str());
    QueryServers servers;
    std::string reason;
    if (!args.listFile.empty() && !ReadQueryList(args.listFile, servers, reason)) {
        std::fprintf(stderr, "varn-query: cannot read %s: %s\n", args.listFile.c_str(),
                     reason.c_str());
        return 1;
    }
    for (const std::string& a : args.addresses)
        servers.Add(a, "argument");
    const auto nothingToProbe = [] {
        std::fprintf(stderr, "varn-query: no server to probe\n%s", QueryHelpHint());
        return kUsageError;
    };
    if (servers.records.empty() && args.masters.empty() && args.qwMasters.empty() &&
        args.urls.empty() && args.hubs.empty())
        return nothingToProbe();

    // The driver pumps events at each turn; a core application gives it a
    // loop to pump.
    QCoreApplication app(argc, argv);
    if (!LoadIcmpLibrary())
        std::fprintf(stderr,
                     "varn-query: no ICMP echo socket: the query's round trip is shown as the "
                     "ping. Allow ping sockets with sudo sysctl -w "
                     "net.ipv4.ping_group_range=\"0 2147483647\", or raw sockets with sudo "
                     "setcap cap_net_raw+ep on varn-query\n");

    // The hub's list before the pass: its servers come with their family,
    // country and stream.
    for (const std::string& url : args.hubs)
        FetchHub(url, args.nQueryWaitMs, servers, clock);

    ProbeOptions options;
    options.nPings = args.nPings;
    options.nPingWaitMs = args.nPingWaitMs;
    options.nQueryWaitMs = args.nQueryWaitMs;
    options.nMaxInFlight = args.nMaxProbes;
    options.nSendRate = args.nSendRate;
    const bool bPlayers = args.bPlayers || !args.find.empty();
    const auto print = [&args, &servers](CServerInfo* info) {
        if (!args.find.empty() && !HasPlayerMatching(*info, args.find))
            return;
        const std::string line = args.bJson
                                     ? QueryJsonLine(*info, servers.SourceOf(info), args.bPlayers)
                                     : QueryTextLine(*info, args.bPlayers);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    // Players come after the pass, so their servers print once all are known.
    std::vector<CServerInfo*> finished;
    // Sources, masters and probes at once: a server's line comes as soon
    // as its probe is done, whichever source named it.
    GatherAndProbe(args, options, servers, clock, [&](CServerInfo* info) {
        if (bPlayers)
            finished.push_back(info);
        else
            print(info);
    });
    if (servers.records.empty())
        return nothingToProbe();
    if (bPlayers) {
        FetchPlayers(finished, args.nQueryWaitMs, clock);
        for (CServerInfo* info : finished)
            print(info);
    }
    return 0;
} catch (const std::bad_alloc&) {
    EndOutOfMemory();
}
