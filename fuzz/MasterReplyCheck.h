// What gathering a master's list must hold for any run of datagrams: every
// server taken is probeable, taken once, lies in a datagram as an entry, the
// limits hold, and nothing past a datagram's end is read.
#pragma once

#include "fuzz/FuzzSupport.h"
#include "servers/ServerAddress.h"
#include "sources/MasterReply.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace fuzzcheck {

// The input: one byte of settings (games asked, whether the master is on
// loopback, which limits), then datagrams, each its length in two bytes
// (high first) and its bytes; a last one cut short is taken as it is.
inline std::string CheckMasterReply(const std::uint8_t* data, std::size_t size) {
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
    std::size_t at = 1;
    while (at < size) {
        std::size_t length = at + 1 < size ? (std::size_t{data[at]} << 8 | data[at + 1]) : 0;
        at += 2;
        if (at > size)
            break;
        length = std::min(length, size - at);
        // A copy of exactly the datagram's size, so any read behind it is seen.
        std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[length ? length : 1]);
        if (length)
            std::memcpy(exact.get(), data + at, length);
        const bool bWasFull = collector.Full();
        const std::size_t nBefore = collector.Servers().size();
        const bool bTaken = collector.Take(exact.get(), length);
        ++nOffered;
        if (bWasFull && (bTaken || collector.Servers().size() != nBefore))
            return "a full collector took more";
        if (bTaken)
            taken.emplace_back(reinterpret_cast<const char*>(exact.get()), length);
        at += length;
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
        std::string entry(1, '\\');
        std::uint32_t ip = 0;
        if (!a.Ipv4(ip))
            return "an IPv6 server from an IPv4 list";
        entry.append(reinterpret_cast<const char*>(&ip), 4);
        entry += static_cast<char>(a.port >> 8);
        entry += static_cast<char>(a.port & 0xFF);
        bool bFound = false;
        for (const std::string& d : taken)
            bFound = bFound || d.find(entry, sizeof masterreply::kHeader) != std::string::npos;
        if (!bFound)
            return "a server that no reply listed";
    }
    return {};
}

} // namespace fuzzcheck
