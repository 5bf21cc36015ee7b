/*
 * Asks a proxy for its pings and enters them into the caller's route table, by server.
 */
#include "probe/family/QwfwdFamily.h"

#include <cstring>
#include <vector>

std::size_t CQwfwdFamily::Request(unsigned char* out, std::size_t size) const {
    if (size < kPingStatusRequestSize)
        return 0;
    std::memcpy(out, kPingStatusRequest, kPingStatusRequestSize);
    return kPingStatusRequestSize;
}

bool CQwfwdFamily::Recognises(const std::uint8_t* data, std::size_t size) const {
    return LooksLikeProxyPings(data, size);
}

bool CQwfwdFamily::Take(const std::uint8_t* data, std::size_t size, ProxyTable& table) const {
    std::vector<ProxyPing> pings;
    if (!ReadProxyPings(data, size, pings))
        return false;
    // Entries are set one by one over what the table holds: a server told twice keeps its later
    // ping, and one not told keeps its old.
    for (const ProxyPing& ping : pings)
        table.pingsMs[ping.server] = ping.nPingMs;
    return true;
}
