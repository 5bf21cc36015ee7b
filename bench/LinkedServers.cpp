/*
 * Sets up the server side in order: the link, the addresses on it, then one farm bound there. The
 * first step to fail leaves its message in m_error, which is what Ok() tests, and m_farm stays
 * null unless the first two steps succeeded.
 */
#include "bench/LinkedServers.h"

#include "bench/ServerPlan.h"

#include <utility>

namespace bench {

ServerKind LinkedServers::KindOf(int i) {
    // 7 and 20 share no factor, so the kinds interleave instead of running in
    // blocks.
    const int key = (i * 7) % 20;
    // For i = 3 the key is 21 % 20 = 1, which answers; i = 2 gives 14, silent to queries; i = 11
    // gives 77 % 20 = 17, absent.
    return key < 14 ? ServerKind::Answer : key < 17 ? ServerKind::QuerySilent : ServerKind::Absent;
}

LinkedServers::LinkedServers(int nServers, int lifetimeMs)
    : LinkedServers(MakePlan(nServers, PlanShape{}), lifetimeMs) {}

LinkedServers::LinkedServers(std::vector<PlannedServer> plan, int lifetimeMs)
    : m_link(kOneWayDelayUs, lifetimeMs), m_plan(std::move(plan)) {
    if (!m_link.Ok()) {
        m_error = m_link.Error();
        return;
    }
    std::vector<std::string> present;
    std::vector<ServerFarm::Server> farm;
    for (const PlannedServer& s : m_plan) {
        if (s.kind == ServerKind::Absent)
            continue;
        present.push_back(s.farm.address);
        farm.push_back(s.farm);
        // The kind alone decides this; a bAnswer set in the plan is overwritten.
        farm.back().bAnswer = s.kind == ServerKind::Answer;
    }
    if (!m_link.AddServerAddresses(present)) {
        m_error = "could not give the server side its addresses";
        return;
    }
    m_farm = std::make_unique<ServerFarm>(m_link.Server(), farm, lifetimeMs);
    if (!m_farm->Ok())
        m_error = "the farm could not bind its sockets";
}

std::string LinkedServers::HostName(int i) {
    return "Bench " + std::to_string(i);
}

int LinkedServers::First(ServerKind kind) const {
    for (int i = 0; i < Count(); ++i) {
        if (Kind(i) == kind)
            return i;
    }
    return -1;
}

} // namespace bench
