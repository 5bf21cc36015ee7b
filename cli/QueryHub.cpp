/*
 * Fetches the hub's list to its end, then adds the servers given by address, and last those given
 * by host name, once the names are looked up. Both runs use one driver in turn, and each record
 * added gets the hub's facts.
 */
#include "cli/QueryHub.h"

#include "app/HubFacts.h"
#include "app/RunDriver.h"
#include "sources/HubServers.h"
#include "sources/ListHostNames.h"
#include "sources/ListSources.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

void FetchHub(const std::string& url, int nWaitMs, QueryServers& servers, IClock& clock) {
    SourceOptions options;
    options.nMaxTextBytes = HubLimits{}.nMaxBytes;
    const std::unique_ptr<CSourceRun> run = MakeHttpSource(url.c_str(), options);
    CRunDriver driver(clock);
    driver.Add(*run);
    driver.RunToEnd([&] { run->TakeStatuses(); });
    driver.Remove(*run);
    std::vector<HubServer> listed;
    // Holds the fetch's reason at first; ReadHubServers runs only after a good fetch and can
    // replace it.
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
    // at() throws for a missing key, so each address must have its entry in facts.
    for (const ServerAddress& address : hub.addresses)
        add(address, hub.facts.at(address));
    if (!hub.names.empty()) {
        // The lookups together get ten waits: 8 seconds for 800 ms. names and nameFacts share
        // their index.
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
