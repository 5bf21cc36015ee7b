#include "bench/LinkedServers.h"

namespace bench {

ServerKind LinkedServers::KindOf(int i) {
    // 7 and 20 share no factor, so the kinds interleave instead of running in
    // blocks.
    const int key = (i * 7) % 20;
    return key < 14 ? ServerKind::Answer : key < 17 ? ServerKind::QuerySilent : ServerKind::Absent;
}

LinkedServers::LinkedServers(int nServers, int lifetimeMs, bool bPeople)
    : m_link(kOneWayDelayUs, lifetimeMs) {
    if (!m_link.Ok()) {
        m_error = m_link.Error();
        return;
    }
    std::vector<std::string> present;
    std::vector<ServerFarm::Server> farm;
    for (int i = 0; i < nServers; ++i) {
        m_addresses.push_back("10.77." + std::to_string(1 + i / 200) + "." +
                              std::to_string(1 + i % 200));
        if (KindOf(i) == ServerKind::Absent)
            continue;
        present.push_back(m_addresses.back());
        farm.push_back({m_addresses.back(), HostName(i), KindOf(i) == ServerKind::Answer,
                        bPeople ? Players(i) : 0, bPeople && SpeaksText(i)});
    }
    if (!m_link.AddServerAddresses(present)) {
        m_error = "could not give the server side its addresses";
        return;
    }
    m_farm = std::make_unique<ServerFarm>(m_link.Server(), farm, 26000, lifetimeMs);
    if (!m_farm->Ok())
        m_error = "the responder could not bind its socket";
}

std::string LinkedServers::HostName(int i) {
    return "Bench " + std::to_string(i);
}

int LinkedServers::First(ServerKind kind) const {
    for (int i = 0; i < Count(); ++i) {
        if (KindOf(i) == kind)
            return i;
    }
    return -1;
}

} // namespace bench
