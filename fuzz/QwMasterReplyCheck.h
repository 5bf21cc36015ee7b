// What gathering a QuakeWorld master's list must hold for any run of
// datagrams: every server taken is probeable, taken once, stands in a taken
// datagram as a whole entry after its header, the limits hold, the list is
// never "complete" (it has no end marker), and nothing past a datagram's
// end is read.
#pragma once

#include "fuzz/FuzzSupport.h"
#include "sources/MasterReply.h"
#include "sources/QwMasterReply.h"

#include <string>
#include <vector>

namespace fuzzcheck {

// The input: one byte of settings (whether the master is on loopback,
// which limits), then datagrams, each its length in two bytes (high first)
// and its bytes; a last one cut short is taken as it is.
inline std::string CheckQwMasterReply(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return {};
    const std::uint8_t settings = data[0];
    const bool bLoopback = (settings & 1) != 0;
    MasterLimits limits;
    if (settings & 2) {
        limits.nMaxServers = 30;
        limits.nMaxDatagrams = 10;
        limits.nMaxBytes = 2000;
    }
    CMasterCollector collector(1, bLoopback, limits, MasterProtocol::QuakeWorld);
    std::vector<std::string> taken;
    int nOffered = 0;
    InputDatagrams datagrams(data, size, 1);
    while (datagrams.Next()) {
        const bool bWasFull = collector.Full();
        const std::size_t nBefore = collector.Servers().size();
        const bool bTaken = collector.Take(datagrams.Data(), datagrams.Size());
        ++nOffered;
        if (bWasFull && (bTaken || collector.Servers().size() != nBefore))
            return "a full collector took more";
        if (!bTaken && collector.Servers().size() != nBefore && !collector.Full())
            return "servers from a datagram that was no reply";
        if (bTaken || collector.Servers().size() != nBefore)
            taken.push_back(datagrams.Text());
    }
    const std::vector<ServerAddress>& servers = collector.Servers();
    if (static_cast<int>(servers.size()) > limits.nMaxServers)
        return "more servers than the limit";
    if (collector.Replies() > nOffered || collector.Replies() > limits.nMaxDatagrams)
        return "more replies than datagrams or the limit";
    if (collector.Complete() || collector.EndMarkers() != 0)
        return "a list without end marker ended by one";
    constexpr std::size_t kHeader = sizeof qwmasterreply::kHeader;
    constexpr std::size_t kEntry = qwmasterreply::kEntrySize;
    for (std::size_t i = 0; i < servers.size(); ++i) {
        const ServerAddress& a = servers[i];
        if (!MasterEntryUsable(a, bLoopback))
            return "a server that cannot be probed was taken";
        for (std::size_t j = 0; j < i; ++j)
            if (servers[j] == a)
                return "a server taken twice";
        std::uint32_t ip = 0;
        if (!a.Ipv4(ip))
            return "an IPv6 server from an IPv4 list";
        std::string entry(reinterpret_cast<const char*>(&ip), 4);
        entry += static_cast<char>(a.port >> 8);
        entry += static_cast<char>(a.port & 0xFF);
        bool bFound = false;
        for (const std::string& d : taken)
            for (std::size_t k = kHeader; !bFound && k + kEntry <= d.size(); k += kEntry)
                bFound = d.compare(k, kEntry, entry) == 0;
        if (!bFound)
            return "a server that no reply listed as an entry";
    }
    return {};
}

} // namespace fuzzcheck
