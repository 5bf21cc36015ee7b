/*
 * Decides, before a name is looked up or an address is used, whether the test network guard lets
 * it through. The checks read the environment anew on every call and pass everything while the
 * guard is off. With it on, an address must be loopback or match an item of the comma-separated
 * list; a refusal writes a line to stderr, sets errno and returns false for the caller to act on.
 */
#include "platform/os/NetGuard.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool GuardOn() {
    // Unset, empty and exactly "0" mean off; any other value, even "no", turns the guard on.
    const char* value = std::getenv("VARN_TEST_NETWORK_GUARD");
    return value && *value && std::strcmp(value, "0") != 0;
}

bool IsDottedAddress(const char* pszHost) {
    in_addr address{};
    return inet_pton(AF_INET, pszHost, &address) == 1;
}

// Whether ip (host byte order) lies in one "a.b.c.d/n" of the list.
bool InListedNet(std::uint32_t ip, const char* list) {
    while (list && *list) {
        const char* end = std::strchr(list, ',');
        const std::size_t length = end ? static_cast<std::size_t>(end - list) : std::strlen(list);
        char item[32];
        if (length < sizeof item) {
            std::memcpy(item, list, length);
            item[length] = '\0';
            char* slash = std::strchr(item, '/');
            int bits = 32;
            if (slash) {
                *slash = '\0';
                char* tail = nullptr;
                const long n = std::strtol(slash + 1, &tail, 10);
                // The prefix must be a number that reaches the end of the item and lies within 0
                // to 32: "/16" gives 16, while "/", "/16x" and "/33" give -1, which skips the
                // item.
                bits = (tail != slash + 1 && *tail == '\0' && n >= 0 && n <= 32)
                           ? static_cast<int>(n)
                           : -1;
            }
            in_addr net{};
            if (bits >= 0 && inet_pton(AF_INET, item, &net) == 1) {
                const std::uint32_t mask = bits == 0 ? 0 : ~std::uint32_t{0} << (32 - bits);
                if ((ip & mask) == (ntohl(net.s_addr) & mask))
                    return true;
            }
        }
        list = end ? end + 1 : nullptr;
    }
    return false;
}

// Whether the IPv6 address lies in one "v6/n" of the list; IPv4 items are
// passed over.
bool InListedNet6(const std::uint8_t* address, const char* list) {
    while (list && *list) {
        const char* end = std::strchr(list, ',');
        const std::size_t length = end ? static_cast<std::size_t>(end - list) : std::strlen(list);
        char item[64];
        if (length < sizeof item) {
            std::memcpy(item, list, length);
            item[length] = '\0';
            char* slash = std::strchr(item, '/');
            int bits = 128;
            if (slash) {
                *slash = '\0';
                char* tail = nullptr;
                const long n = std::strtol(slash + 1, &tail, 10);
                bits = (tail != slash + 1 && *tail == '\0' && n >= 0 && n <= 128)
                           ? static_cast<int>(n)
                           : -1;
            }
            in6_addr net{};
            if (bits >= 0 && inet_pton(AF_INET6, item, &net) == 1) {
                bool bMatch = true;
                // Compares bit by bit from the top of each byte: bit 9 is mask 0x40 of byte 1. A
                // /64 thus compares the first eight bytes, and a /0 compares nothing and matches.
                for (int bit = 0; bit < bits && bMatch; ++bit) {
                    const int mask = 0x80 >> (bit % 8);
                    bMatch = (address[bit / 8] & mask) == (net.s6_addr[bit / 8] & mask);
                }
                if (bMatch)
                    return true;
            }
        }
        list = end ? end + 1 : nullptr;
    }
    return false;
}

} // namespace

bool NetGuardAllowsLookup(const char* pszHost) {
    if (!GuardOn() || !pszHost || IsDottedAddress(pszHost) || strcasecmp(pszHost, "localhost") == 0)
        return true;
    std::fprintf(stderr, "varn: test network guard refused to look up \"%s\" (only localhost)\n",
                 pszHost);
    errno = EACCES;
    return false;
}

bool NetGuardAllowsAddress(std::uint32_t ip, const char* pszWhat) {
    if (!GuardOn())
        return true;
    const std::uint32_t host = ntohl(ip);
    if ((host >> 24) == 127 || InListedNet(host, std::getenv("VARN_TEST_ALLOWED_NETS")))
        return true;
    char text[INET_ADDRSTRLEN] = "?";
    in_addr address{};
    address.s_addr = ip;
    inet_ntop(AF_INET, &address, text, sizeof text);
    std::fprintf(stderr,
                 "varn: test network guard refused %s to %s (outside 127.0.0.0/8 and "
                 "VARN_TEST_ALLOWED_NETS)\n",
                 pszWhat ? pszWhat : "traffic", text);
    // Set after the printing, which may itself change errno.
    errno = EACCES;
    return false;
}

bool NetGuardAllowsIp(const NetIp& ip, const char* pszWhat) {
    // IPv4 addresses take the other check, which prints its own refusal.
    if (!ip.bIpv6)
        return NetGuardAllowsAddress(ip.Ipv4(), pszWhat);
    if (!GuardOn())
        return true;
    in6_addr address{};
    std::memcpy(address.s6_addr, ip.bytes.data(), sizeof address.s6_addr);
    if (IN6_IS_ADDR_LOOPBACK(&address) ||
        InListedNet6(ip.bytes.data(), std::getenv("VARN_TEST_ALLOWED_NETS")))
        return true;
    char text[INET6_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET6, &address, text, sizeof text);
    std::fprintf(stderr,
                 "varn: test network guard refused %s to %s (outside ::1 and "
                 "VARN_TEST_ALLOWED_NETS)\n",
                 pszWhat ? pszWhat : "traffic", text);
    errno = EACCES;
    return false;
}
