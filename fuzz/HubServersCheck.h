// What reading the hub's list must hold for any text: under small limits,
// never more servers than the count, each host and port usable and once,
// each country two capital letters or nothing, each stream "<id>@host:port"
// or nothing; a text refused leaves no server.
#pragma once

#include "sources/HubServers.h"

#include <cstdint>
#include <set>
#include <string>

namespace fuzzcheck {

inline bool PlainHost(const std::string& host) {
    if (host.empty() || host.size() > 253)
        return false;
    for (const char c : host)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '-'))
            return false;
    return true;
}

inline std::string CheckHubServers(const std::uint8_t* data, std::size_t size) {
    HubLimits limits;
    limits.nMaxBytes = 4096;
    limits.nMaxServers = 5;
    limits.nMaxDepth = 4;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<HubServer> servers;
    std::string reason;
    if (!ReadHubServers(text, servers, reason, limits))
        return servers.empty() && !reason.empty() ? std::string() : "a refused list kept servers";
    if (servers.size() > limits.nMaxServers)
        return "more servers than the count";
    std::set<std::pair<std::string, int>> seen;
    for (const HubServer& s : servers) {
        if (!PlainHost(s.host) || s.port == 0)
            return "a server without a usable address";
        if (!seen.insert({s.host, s.port}).second)
            return "a server taken twice";
        if (!s.country.empty() && (s.country.size() != 2 || s.country[0] < 'A' ||
                                   s.country[0] > 'Z' || s.country[1] < 'A' || s.country[1] > 'Z'))
            return "a country that is no code";
        if (!s.qtvStream.empty()) {
            const std::size_t at = s.qtvStream.find('@');
            const std::size_t colon = s.qtvStream.rfind(':');
            if (at == std::string::npos || at == 0 || colon == std::string::npos || colon < at ||
                s.qtvStream.find_first_not_of("0123456789") != at ||
                !PlainHost(s.qtvStream.substr(at + 1, colon - at - 1)))
                return "a stream that could carry more than its address";
        }
    }
    return {};
}

} // namespace fuzzcheck
