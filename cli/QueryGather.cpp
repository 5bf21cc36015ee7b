/*
 * Runs the whole pass in one CRunDriver: master queries, list sources and the probe run take their
 * turns side by side. After a turn, afterTurn moves new addresses into servers, hands the new
 * records to the probe run, reports masters and sources that have ended, and passes completed
 * records to onDone. The probe run works on plain pointers to the records in servers, so those
 * must stay alive and in place until the pass is over.
 */
#include "cli/QueryGather.h"

#include "app/FetchMasters.h"
#include "app/ProbeLoop.h"
#include "app/RunDriver.h"
#include "app/Settings.h"
#include "servers/ServerList.h"
#include "sources/ExtractAddresses.h"
#include "sources/ListSources.h"
#include "sources/MasterQuery.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {
struct Master {
    std::string name;
    std::unique_ptr<CMasterQuery> query;
    // How many of the query's servers have been handed on; the next turn starts at this index.
    std::size_t nTaken = 0;
    bool bReported = false;
};

// A finger address, or an http:// or https:// URL, scanned as the window
// scans it once read.
struct Source {
    std::string url;
    std::unique_ptr<CSourceRun> run;
    std::string lastStatus; // the last status line it said, so a failure can say why
    bool bReported = false;
};

// rfind with position 0 matches only at the start of the text. Whatever has neither prefix is
// taken as a finger address.
std::unique_ptr<CSourceRun> MakeSource(const std::string& url) {
    const bool bHttp = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    return bHttp ? MakeHttpSource(url.c_str()) : MakeFingerSource(url.c_str());
}

// The servers of a source read to its end, in the order its text names them.
std::vector<ServerAddress> AddressesOf(const CSourceRun& run) {
    // A list used only for the scan. It ends with this function, so the addresses are copied out
    // and not the record pointers.
    CServerList found;
    ExtractAddresses(found, run.Text().c_str());
    // The list keeps the newest first; the text's order is the reverse.
    std::vector<ServerAddress> inOrder;
    for (CServerList::POSITION pos = found.GetHeadPosition(); pos;)
        inOrder.push_back(found.GetNext(pos)->m_addr);
    // A text naming A, B, C leaves the list as C, B, A, and the reverse walk returns A, B, C.
    return {inOrder.rbegin(), inOrder.rend()};
}
} // namespace

void GatherAndProbe(const QueryArgs& args, const ProbeOptions& options, QueryServers& servers,
                    CPacedClock& clock, const std::function<void(CServerInfo*)>& onDone) {
    CRunDriver driver(clock);
    CProbeRun probes(options, clock);
    for (const auto& info : servers.records)
        probes.Add(info.get());

    const std::vector<std::string> games =
        CMasterQuery::SplitGames(args.games.empty() ? kDefaultMasterGames : args.games.c_str());
    std::vector<Master> masters;
    const auto addMaster = [&](const std::string& name, MasterProtocol protocol) {
        MasterQueryOptions masterOptions;
        masterOptions.nWaitMs = args.nQueryWaitMs;
        // Limits the whole query to twenty waits: with the default of 800 ms, 16 seconds.
        masterOptions.nMaxTotalMs = 20 * args.nQueryWaitMs;
        masterOptions.protocol = protocol;
        masters.push_back(
            {name, std::make_unique<CMasterQuery>(name.c_str(), games, masterOptions, clock)});
    };
    for (const std::string& master : args.masters)
        addMaster(master, MasterProtocol::DpMaster);
    for (const std::string& master : args.qwMasters)
        addMaster(master, MasterProtocol::QuakeWorld);
    std::vector<Source> sources;
    for (const std::string& url : args.urls)
        sources.push_back({url, MakeSource(url), {}, false});
    for (Master& master : masters)
        driver.Add(*master.query);
    for (Source& source : sources)
        driver.Add(*source.run);
    driver.Add(probes);

    // Can be called any number of times: nTaken, bReported and the Take calls see to it that
    // nothing is handed on or reported twice.
    const auto afterTurn = [&] {
        for (Master& master : masters) {
            const std::vector<ServerAddress>& listed = master.query->Servers();
            // Servers are taken while the master is still answering. With 3 listed at one turn and
            // 5 at the next, the second turn takes only the last two. This relies on Servers()
            // growing at its end and keeping its order.
            for (; master.nTaken < listed.size(); ++master.nTaken) {
                CServerInfo* info = servers.Add(listed[master.nTaken], "master " + master.name);
                NoteListedFamily(info, master.query->Family());
                if (info)
                    probes.Add(info);
            }
            if (master.query->Finished() && !master.bReported) {
                master.bReported = true;
                std::fprintf(stderr, "varn-query: %s\n", MasterResultText(*master.query).c_str());
            }
        }
        for (Source& source : sources) {
            // The statuses are drained at each turn and just the last is kept, as the fallback
            // reason when Failure() is empty.
            for (std::string& text : source.run->TakeStatuses())
                source.lastStatus = std::move(text);
            if (!source.run->Finished() || source.bReported)
                continue;
            source.bReported = true;
            if (!source.run->Fetched()) {
                const std::string& why =
                    source.run->Failure().empty() ? source.lastStatus : source.run->Failure();
                std::fprintf(stderr, "varn-query: %s: no list%s%s\n", source.url.c_str(),
                             why.empty() ? "" : ": ", why.c_str());
                continue;
            }
            // Unlike a master's list, a source's text is scanned once, after it has been read to
            // its end.
            const std::vector<ServerAddress> found = AddressesOf(*source.run);
            for (const ServerAddress& address : found)
                if (CServerInfo* info = servers.Add(address, "url " + source.url))
                    probes.Add(info);
            // Counts every address found in the text, including those for which servers.Add gave
            // no record.
            std::fprintf(stderr, "varn-query: %s: %zu servers\n", source.url.c_str(), found.size());
        }
        for (CServerInfo* info : probes.TakeCompleted())
            onDone(info);
    };
    afterTurn();
    driver.RunToEnd(afterTurn);
    // Hands over what the last turn completed, in case the driver stopped before calling afterTurn
    // again.
    afterTurn();
}
