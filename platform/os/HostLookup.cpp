#include "platform/os/HostLookup.h"

#include "platform/os/NetGuard.h"

#include <netdb.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace {
// RFC 6761: names under .invalid never resolve, so they are not looked up.
bool IsReservedName(const char* pszHost) {
    std::size_t n = std::strlen(pszHost);
    if (n > 0 && pszHost[n - 1] == '.')
        --n;
    constexpr const char kTld[] = "invalid";
    constexpr std::size_t kTldLength = sizeof kTld - 1;
    if (n < kTldLength || strncasecmp(pszHost + n - kTldLength, kTld, kTldLength) != 0)
        return false;
    return n == kTldLength || pszHost[n - kTldLength - 1] == '.';
}
} // namespace

bool LookupHost(const char* pszHost, std::uint32_t* pIp) {
    if (!pszHost || !*pszHost || !pIp) {
        errno = EINVAL;
        return false;
    }
    if (IsReservedName(pszHost)) {
        errno = EHOSTUNREACH;
        return false;
    }
    if (!NetGuardAllowsLookup(pszHost))
        return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(pszHost, nullptr, &hints, &result) != 0 || !result) {
        errno = EHOSTUNREACH;
        return false;
    }
    sockaddr_in address{};
    std::memcpy(&address, result->ai_addr, sizeof address);
    freeaddrinfo(result);
    *pIp = address.sin_addr.s_addr;
    return true;
}
