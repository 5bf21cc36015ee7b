// varn-query: probes servers from the command line with the window's engine,
// without any widget or display.
#include "app/Countries.h"
#include "app/FetchMasters.h"
#include "app/HubFacts.h"
#include "app/ListFileRead.h"
#include "app/ProbeLoop.h"
#include "app/RunDriver.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "cli/QueryArgs.h"
#include "cli/QueryDetails.h"
#include "cli/QueryOutput.h"
#include "cli/QueryPlayers.h"
#include "launch/ListFileReader.h"
#include "platform/os/BoundedText.h"
#include "platform/os/IcmpEcho.h"
#include "platform/os/OutOfMemory.h"
#include "platform/os/ReadableFile.h"
#include "platform/os/RunControl.h"
#include "servers/ServerInfo.h"
#include "servers/ServerList.h"
#include "sources/ExtractAddresses.h"
#include "sources/HubServers.h"
#include "sources/ListHostNames.h"
#include "sources/ListSources.h"
#include "sources/MasterQuery.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {
constexpr int kUsageError = 2;

struct Servers {
    std::vector<std::unique_ptr<CServerInfo>> records;
    // Where each record was found.
    std::unordered_map<const CServerInfo*, std::string> sources;
    std::unordered_set<ServerAddress> seen;

    // An argument that no server can have is left out, and said so: a
    // typed address does not vanish without a word.
    void Add(const std::string& text, const char* pszSource) {
        std::string dotted;
        ServerAddress address;
        if (!ParseAddressAndPort(text, dotted, address))
            return;
        if (!ServerAddressPossible(address)) {
            std::fprintf(stderr,
                         "varn-query: %s left out: no server has a multicast, broadcast or "
                         "0.0.0.0/8 address\n",
                         text.c_str());
            return;
        }
        Add(address, pszSource);
    }
    // The first source to name a server keeps it.
    CServerInfo* Add(const ServerAddress& address, const std::string& source) {
        if (!ServerAddressPossible(address) || !seen.insert(address).second)
            return nullptr;
        auto info = std::make_unique<CServerInfo>();
        info->m_addr = address;
        const std::string country = CountryOf(address);
        if (country.size() == 2)
            CopyText(info->m_szCountry, country.c_str());
        sources.emplace(info.get(), source);
        records.push_back(std::move(info));
        return records.back().get();
    }
    const char* SourceOf(const CServerInfo* info) const {
        const auto found = sources.find(info);
        return found == sources.end() ? "" : found->second.c_str();
    }
};

// The list file is opened as the window opens it: a FIFO, a device or a
// huge file is refused with its reason, and so are the servers beyond the
// most a list may hold.
bool ReadList(const std::string& path, Servers& servers, std::string& reason) {
    std::FILE* file = OpenRegularFile(path.c_str(), kMaxListFileBytes, reason);
    if (!file)
        return false;
    const std::size_t nBefore = servers.records.size();
    bool bCut = false;
    char token[64];
    ReadListTokens(file, token, sizeof token, [&](const char* t) {
        std::string dotted;
        ServerAddress address;
        if (!ParseAddressAndPort(t, dotted, address) || !ServerAddressPossible(address) ||
            servers.seen.count(address))
            return true;
        if (servers.records.size() - nBefore >= static_cast<std::size_t>(kMaxListServers)) {
            bCut = true;
            return false;
        }
        servers.Add(address, "list");
        return true;
    });
    std::fclose(file);
    if (bCut)
        std::fprintf(stderr,
                     "varn-query: %s names more than %d servers, the most a list may hold: only "
                     "the first %d are probed\n",
                     path.c_str(), kMaxListServers, kMaxListServers);
    return true;
}
// A finger address, or an http:// or https:// URL: its reply scanned as the
// window scans it, the servers added in the order the text names them.
// The hub's list: its servers as QuakeWorld ones with the hub's country,
// those it names by host name looked up first.
void FetchHub(const std::string& url, int nWaitMs, Servers& servers, IClock& clock) {
    SourceOptions options;
    options.nMaxTextBytes = HubLimits{}.nMaxBytes;
    const std::unique_ptr<CSourceRun> run = MakeHttpSource(url.c_str(), options);
    CRunDriver driver(clock);
    driver.Add(*run);
    driver.RunToEnd([&] { run->TakeStatuses(); });
    driver.Remove(*run);
    std::vector<HubServer> listed;
    std::string reason = run->Failure().empty() ? "no answer" : run->Failure();
    if (!run->Fetched() || !ReadHubServers(run->Text(), listed, reason)) {
        std::fprintf(stderr, "varn-query: %s: no list: %s\n", url.c_str(), reason.c_str());
        return;
    }
    const HubList hub = SplitHubServers(listed);
    std::size_t nAdded = 0;
    const auto add = [&](const ServerAddress& address, const HubFacts& facts) {
        if (CServerInfo* info = servers.Add(address, "hub " + url)) {
            ApplyHubFacts(*info, facts);
            ++nAdded;
        }
    };
    for (const ServerAddress& address : hub.addresses)
        add(address, hub.facts.at(address));
    if (!hub.names.empty()) {
        CHostNameLookups names(hub.names, 10 * nWaitMs, clock);
        driver.Add(names);
        driver.RunToEnd();
        driver.Remove(names);
        for (std::size_t i = 0; i < hub.names.size(); ++i)
            if (const std::optional<ServerAddress> address = names.FoundOf(i))
                add(*address, hub.nameFacts[i]);
    }
    std::fprintf(stderr, "varn-query: %s: %zu servers\n", url.c_str(), nAdded);
}

void FetchUrl(const std::string& url, Servers& servers, IClock& clock) {
    const bool bHttp = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    const std::unique_ptr<CSourceRun> run =
        bHttp ? MakeHttpSource(url.c_str()) : MakeFingerSource(url.c_str());
    // The last status line it said, so a failure can say why.
    std::string lastStatus;
    const auto take = [&] {
        for (std::string& text : run->TakeStatuses())
            lastStatus = std::move(text);
    };
    CRunDriver driver(clock);
    driver.Add(*run);
    take();
    driver.RunToEnd(take);
    take();
    if (!run->Fetched()) {
        const std::string& why = run->Failure().empty() ? lastStatus : run->Failure();
        std::fprintf(stderr, "varn-query: %s: no list%s%s\n", url.c_str(), why.empty() ? "" : ": ",
                     why.c_str());
        return;
    }
    CServerList found;
    ExtractAddresses(found, run->Text().c_str());
    // The list keeps the newest first; the text's order is the reverse.
    std::vector<ServerAddress> inOrder;
    for (CServerList::POSITION pos = found.GetHeadPosition(); pos;)
        inOrder.push_back(found.GetNext(pos)->m_addr);
    for (auto it = inOrder.rbegin(); it != inOrder.rend(); ++it)
        servers.Add(*it, "url " + url);
    std::fprintf(stderr, "varn-query: %s: %zu servers\n", url.c_str(), inOrder.size());
}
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
    Servers servers;
    std::string reason;
    if (!args.listFile.empty() && !ReadList(args.listFile, servers, reason)) {
        std::fprintf(stderr, "varn-query: cannot read %s: %s\n", args.listFile.c_str(),
                     reason.c_str());
        return 1;
    }
    for (const std::string& a : args.addresses)
        servers.Add(a, "argument");

    // The engine's loop pumps events between slices; a core application
    // gives it a loop to pump.
    QCoreApplication app(argc, argv);
    const std::vector<std::string> games =
        CMasterQuery::SplitGames(args.games.empty() ? kDefaultMasterGames : args.games.c_str());
    std::vector<std::pair<std::string, MasterProtocol>> masters;
    for (const std::string& master : args.masters)
        masters.emplace_back(master, MasterProtocol::DpMaster);
    for (const std::string& master : args.qwMasters)
        masters.emplace_back(master, MasterProtocol::QuakeWorld);
    for (const auto& [master, protocol] : masters) {
        MasterQueryOptions masterOptions;
        masterOptions.nWaitMs = args.nQueryWaitMs;
        masterOptions.nMaxTotalMs = 20 * args.nQueryWaitMs;
        masterOptions.protocol = protocol;
        CMasterQuery query(master.c_str(), games, masterOptions, clock);
        RunMasterQuery(query);
        for (const ServerAddress& address : query.Servers())
            NoteListedFamily(servers.Add(address, "master " + master), query.Family());
        char result[300];
        FormatMasterResult(query, result, sizeof result);
        std::fprintf(stderr, "varn-query: %s\n", result);
    }
    for (const std::string& url : args.urls)
        FetchUrl(url, servers, clock);
    for (const std::string& url : args.hubs)
        FetchHub(url, args.nQueryWaitMs, servers, clock);
    if (servers.records.empty()) {
        std::fprintf(stderr, "varn-query: no server to probe\n%s", QueryHelpHint());
        return kUsageError;
    }

    if (!LoadIcmpLibrary())
        std::fprintf(stderr,
                     "varn-query: no ICMP echo socket: the query's round trip is shown as the "
                     "ping. Allow ping sockets with sudo sysctl -w "
                     "net.ipv4.ping_group_range=\"0 2147483647\", or raw sockets with sudo "
                     "setcap cap_net_raw+ep on varn-query\n");

    ProbeOptions options;
    options.nPings = args.nPings;
    options.nPingWaitMs = args.nPingWaitMs;
    options.nQueryWaitMs = args.nQueryWaitMs;
    options.nMaxInFlight = args.nMaxProbes;
    CProbeRun run(options, clock);
    for (const auto& info : servers.records)
        run.Add(info.get());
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
    RunProbes(
        run,
        [&](CServerInfo* info) {
            if (bPlayers)
                finished.push_back(info);
            else
                print(info);
        },
        false);
    if (bPlayers) {
        FetchPlayers(finished, args.nQueryWaitMs, clock);
        for (CServerInfo* info : finished)
            print(info);
    }
    return 0;
} catch (const std::bad_alloc&) {
    EndOutOfMemory();
}
