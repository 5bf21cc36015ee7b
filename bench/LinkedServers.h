// Fake game servers behind a 50 ms round trip: the delayed link, the
// server side's addresses and one farm for all of them. Of every 20 servers
// 14 answer, 3 answer echo but not the query and 3 have no address at all,
// spread over the list.
#pragma once

#include "bench/DelayedLink.h"
#include "bench/ServerFarm.h"

#include <memory>
#include <string>
#include <vector>

namespace bench {

enum class ServerKind { Answer, QuerySilent, Absent };

// One server of a benchmark's list: how a record names it, what the farm
// serves there, and what the record knows of it before the pass.
struct PlannedServer {
    std::string address; // as a record is given it: "10.77.1.5", "[fd77::a:5]:27500"
    ServerKind kind = ServerKind::Answer;
    ServerFarm::Server farm;   // for an absent server, what nobody serves
    bool bFamilyKnown = false; // as from a master; false: as typed in Add
};

class LinkedServers {
public:
    static constexpr int kOneWayDelayUs = 25000;

    // Root only. Everything stops by itself after lifetimeMs.
    LinkedServers(std::vector<PlannedServer> plan, int lifetimeMs);
    // NetQuake servers over IPv4, of unknown family.
    LinkedServers(int nServers, int lifetimeMs);
    bool Ok() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }

    const DelayedLink& Link() const { return m_link; }
    const ServerFarm& Farm() const { return *m_farm; }
    int Count() const { return static_cast<int>(m_plan.size()); }
    const PlannedServer& Planned(int i) const { return m_plan[static_cast<std::size_t>(i)]; }
    const std::string& Address(int i) const { return Planned(i).address; }
    ServerKind Kind(int i) const { return Planned(i).kind; }
    // The first server of that kind.
    int First(ServerKind kind) const;

    static ServerKind KindOf(int i);
    // The host name that server i answers with.
    static std::string HostName(int i);

private:
    DelayedLink m_link;
    std::vector<PlannedServer> m_plan;
    std::unique_ptr<ServerFarm> m_farm;
    std::string m_error;
};

} // namespace bench
