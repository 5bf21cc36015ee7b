/*
 * Tests for a route by connecting UDP sockets. Each family's socket is opened at its first use and
 * kept for later checks, since a datagram socket can be connected again to another address; the
 * destructor closes both.
 */
#include "platform/os/RouteCheck.h"

#include "platform/os/SocketAddress.h"

#include <unistd.h>

#include <cerrno>

CRouteCheck::~CRouteCheck() {
    if (m_fd4 >= 0)
        close(m_fd4);
    if (m_fd6 >= 0)
        close(m_fd6);
}

bool CRouteCheck::Reaches(const NetIp& ip, int* pError) {
    int& fd = ip.bIpv6 ? m_fd6 : m_fd4;
    if (fd < 0)
        fd = socket(ip.bIpv6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (pError)
            *pError = errno;
        return false;
    }
    sockaddr_storage to{};
    // Any port: connecting a datagram socket sends nothing.
    const socklen_t length = FillSocketAddress(ip, 9, to);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&to), length) != 0) {
        const int error = errno;
        if (pError)
            *pError = error;
        // Other errors do not prove a missing route, so the result is true although *pError is
        // set.
        return !IsNoRouteError(error);
    }
    return true;
}

bool IsNoRouteError(int error) {
    return error == EADDRNOTAVAIL || error == ENETUNREACH || error == EAFNOSUPPORT ||
           error == EHOSTUNREACH;
}
