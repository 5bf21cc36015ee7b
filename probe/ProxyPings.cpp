/*
 * Checks and decodes a proxy's pingstatus reply into a list of server pings.
 */
#include "probe/ProxyPings.h"

#include <cstring>

namespace {
constexpr unsigned char kHeader[] = {0xFF, 0xFF, 0xFF, 0xFF, 'n'};
constexpr std::size_t kEntrySize = 8;
} // namespace

bool LooksLikeProxyPings(const std::uint8_t* data, std::size_t size) {
    // A length of 29 passes as 5 header bytes and three entries, and a bare header passes as an
    // empty table.
    return data && size >= sizeof kHeader && std::memcmp(data, kHeader, sizeof kHeader) == 0 &&
           (size - sizeof kHeader) % kEntrySize == 0;
}

bool ReadProxyPings(const std::uint8_t* data, std::size_t size, std::vector<ProxyPing>& pings) {
    pings.clear();
    if (!LooksLikeProxyPings(data, size))
        return false;
    const std::size_t body = size - sizeof kHeader;
    const std::uint8_t* entry = data + sizeof kHeader;
    // Entries left out below do not count towards the limit, as it is compared with the pings
    // kept.
    for (std::size_t i = 0; i < body / kEntrySize && pings.size() < kMaxProxyPings;
         ++i, entry += kEntrySize) {
        std::uint32_t ip = 0; // network order, as the entry holds it
        std::memcpy(&ip, entry, sizeof ip);
        const auto port = static_cast<std::uint16_t>(entry[4] | entry[5] << 8);
        // Low byte first: 0x2C 0x01 reads as 300 ms.
        const int nPing = entry[6] | entry[7] << 8;
        if (ip == 0 || port == 0)
            continue;
        pings.push_back({ServerAddress::FromIpv4(ip, port), nPing});
    }
    return true;
}
