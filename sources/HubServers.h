// The QuakeWorld hub's list of every server it knows, as JSON: one array,
// each element with "address" ("host:port"), "settings" (the serverinfo),
// "clients", "geo" ("cc", "country", "region") and "extra_info"
// ("qtv_stream" with its "url", "<id>@host:port"). Read with Qt's JSON
// parser; only what the list needs is kept, each field checked and bounded,
// for it goes into the pass and, the stream, onto a game's command line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct HubServer {
    std::string host; // a dotted address or a host name
    std::uint16_t port = 0;
    std::string country;   // two letters, upper case; "" when not told
    std::string qtvStream; // "<id>@host:port"; "" when none
};

struct HubLimits {
    std::size_t nMaxBytes = 64 * 1024 * 1024;
    std::size_t nMaxServers = 100000;
    int nMaxDepth = 16; // of the nesting inside one server's element
};

// The servers of the text, in its order, each host and port once. False
// with the reason when the text is no hub list (not JSON, not an array,
// over its size or an element nested past its depth); an element without a
// usable address is left out, and so are those past the count.
bool ReadHubServers(const std::string& text, std::vector<HubServer>& servers, std::string& reason,
                    const HubLimits& limits = {});
