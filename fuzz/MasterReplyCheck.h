// What gathering a master's list must hold for any run of datagrams: every
// server taken is probeable, taken once, lies in a datagram as an entry, the
// limits hold, and nothing past a datagram's end is read.
#pragma once

#include "fuzz/FuzzSupport.h"
#include "servers/ServerAddress.h"
#include "sources/MasterReply.h"

#include <string>
#include <vector>

namespace fuzzcheck {

// The input: one byte of settings (games asked, whether the master is on
// loopback, which limits), then datagrams, each its length in two bytes
// (high first) and its bytes; a last one cut short is taken as it is. With
// bExt every datagram gets the getserversExtResponse header put before it,
// so that the input's bytes go to the entries of both families.
inline std::string CheckMasterReply(const std::uint8_t* data, std::size_t size, bool bExt = false) {
    if (size == 0)
        return {};
    const std::uint8_t settings = data[0];
    const int nGames = 1 + (settings & 3);
    const bool bLoopback = (settings & 4) != 0;
    MasterLimits limits;
    if (settings & 8) {
        limits.nMaxServers = 40;
        limits.nMaxDatagrams = 12;
        limits.nMaxBytes = 3000;
    }
    CMasterCollector collector(nGames, bLoopback, limits);
    std::vector<std::string> taken;
    int nOffered = 0;
    InputDatagrams datagrams(data, size, 1);
    const std::size_t prefix = bExt ? sizeof masterreply::kHeaderExt : 0;
    while (datagrams.Next(masterreply::kHeaderExt, prefix)) {
        const bool bWasFull = collector.Full();
        const std::size_t nBefore = collector.Servers().size();
        const bool bTaken = collector.Take(datagrams.Data(), datagrams.Size());
        ++nOffered;
        if (bWasFull && (bTaken || collector.Servers().size() != nBefore))
            return "a full collector took more";
        if (bTaken)
            taken.push_back(datagrams.Text());
    }
    const std::vector<ServerAddress>& servers = collector.Servers();
    if (static_cast<int>(servers.size()) > limits.nMaxServers)
        return "more servers than the limit";
    if (collector.Replies() > nOffered || collector.EndMarkers() > collector.Replies())
        return "more replies or end markers than datagrams";
    if (collector.Replies() > limits.nMaxDatagrams)
        return "replies beyond the datagram limit";
    if (collector.Complete() && collector.EndMarkers() < nGames)
        return "complete before every list ended";
    for (std::size_t i = 0; i < servers.size(); ++i) {
        const ServerAddress& a = servers[i];
        if (!MasterEntryUsable(a, bLoopback))
            return "a server that cannot be probed was taken";
        if (!ServerAddressPossible(a))
            return "an address no server can have was taken";
        for (std::size_t j = 0; j < i; ++j)
            if (servers[j] == a)
                return "a server taken twice";
        const std::string port{static_cast<char>(a.port >> 8), static_cast<char>(a.port & 0xFF)};
        // The entries that list it: "\\" + 4 + 2 for IPv4, "/" + 16 + 2 for
        // IPv6 or an IPv4-mapped address, which only an Ext reply carries.
        std::vector<std::pair<std::string, bool>> forms;
        std::uint32_t ip = 0;
        if (a.Ipv4(ip)) {
            forms.push_back(
                {"\\" + std::string(reinterpret_cast<const char*>(&ip), 4) + port, false});
            const char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '\xFF', '\xFF'};
            forms.push_back({"/" + std::string(mapped, 12) +
                                 std::string(reinterpret_cast<const char*>(&ip), 4) + port,
                             true});
        } else {
            forms.push_back(
                {"/" + std::string(reinterpret_cast<const char*>(a.AddressBytes().data()), 16) +
                     port,
                 true});
        }
        bool bFound = false;
        for (const std::string& d : taken) {
            const bool bExtReply = d.compare(0, sizeof masterreply::kHeaderExt,
                                             reinterpret_cast<const char*>(masterreply::kHeaderExt),
                                             sizeof masterreply::kHeaderExt) == 0;
            for (const auto& [form, bNeedsExt] : forms)
                bFound = bFound || ((!bNeedsExt || bExtReply) &&
                                    d.find(form, sizeof masterreply::kHeader) != std::string::npos);
        }
        if (!bFound)
            return "a server that no reply listed";
    }
    return {};
}

} // namespace fuzzcheck
