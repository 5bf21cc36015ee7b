#include "app/HubFacts.h"

#include "platform/os/BoundedText.h"
#include "servers/ServerInfo.h"

HubList SplitHubServers(const std::vector<HubServer>& servers) {
    HubList list;
    for (const HubServer& server : servers) {
        const HubFacts facts{server.country, server.qtvStream};
        ServerAddress address;
        // Only a dotted address is taken as one; anything else is a name.
        if (server.host.find_first_not_of("0123456789.") == std::string::npos &&
            ParseServerText(server.host.c_str(), server.host.size(), address)) {
            address.port = server.port;
            // An address no server can have is no server of the list.
            if (!ServerAddressPossible(address))
                continue;
            if (list.facts.emplace(address, facts).second)
                list.addresses.push_back(address);
            continue;
        }
        list.names.push_back({server.host, server.port});
        list.nameFacts.push_back(facts);
    }
    return list;
}

void ApplyHubFacts(CServerInfo& info, const HubFacts& facts) {
    if (info.m_family == ProtocolFamily::Unknown)
        info.m_family = ProtocolFamily::QuakeWorld;
    if (facts.country.size() == 2)
        CopyText(info.m_szCountry, facts.country.c_str());
    if (!facts.qtvStream.empty())
        info.m_strQtvStream = facts.qtvStream;
}
