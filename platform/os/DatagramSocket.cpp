#include "platform/os/DatagramSocket.h"

#include "platform/os/NetGuard.h"
#include "platform/os/SocketAddress.h"

#include <algorithm>
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
constexpr unsigned char kDestinationUnreachable = 3;
constexpr unsigned char kPortUnreachable = 3;
constexpr unsigned char kDestinationUnreachable6 = 1;
constexpr unsigned char kPortUnreachable6 = 4;
// A bound on reports read per call, so that a flood cannot hold the caller.
constexpr int kMaxReadsPerCall = 256;
constexpr int kSendAttempts = 3;

int OpenBound(std::uint16_t port, bool bReuse, bool bIpv6) {
    const int fd = socket(bIpv6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    NetIp any;
    any.bIpv6 = bIpv6;
    sockaddr_storage local{};
    const socklen_t length = FillSocketAddress(any, port, local);
    // The IPv4 servers go over the IPv4 socket; mapped addresses here would
    // make one server two.
    if ((bIpv6 && setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on) != 0) ||
        (bReuse && setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) ||
        bind(fd, reinterpret_cast<const sockaddr*>(&local), length) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}
} // namespace

CDatagramSocket::~CDatagramSocket() {
    Close();
}

void CDatagramSocket::Close() {
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    m_nLocalPort = 0;
}

bool CDatagramSocket::Open(std::uint16_t nLocalPort, bool bIpv6) {
    Close();
    m_bIpv6 = bIpv6;
    m_nOpenError = 0;
    // A Quake server bound to one address of this machine may hold the port;
    // rather than fail every query, any free port serves.
    int fd = OpenBound(nLocalPort, true, bIpv6);
    if (fd < 0)
        fd = OpenBound(0, false, bIpv6);
    if (fd < 0) {
        m_nOpenError = errno;
        return false;
    }
    const int on = 1;
    // Refusals then queue with the destination they answer, not as one
    // error of the whole socket.
    if (bIpv6)
        setsockopt(fd, IPPROTO_IPV6, IPV6_RECVERR, &on, sizeof on);
    else
        setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
    EnableReceiveStamps(fd);
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    NetIp ip;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0)
        ReadSocketAddress(local, ip, m_nLocalPort);
    m_fd = fd;
    return true;
}

bool CDatagramSocket::SendTo(std::uint32_t ip, std::uint16_t port, const void* data,
                             std::size_t size, WallTime* pSent) {
    return SendTo(NetIp::V4(ip), port, data, size, pSent);
}

bool CDatagramSocket::SendTo(const NetIp& ip, std::uint16_t port, const void* data,
                             std::size_t size, WallTime* pSent) {
    if (m_fd < 0 || ip.bIpv6 != m_bIpv6) {
        errno = EAFNOSUPPORT;
        return false;
    }
    if (!NetGuardAllowsIp(ip, "sendto"))
        return false;
    sockaddr_storage to{};
    const socklen_t toLength = FillSocketAddress(ip, port, to);
    WallTime sent;
    ssize_t n = -1;
    // A refusal of an earlier datagram stays pending on the socket and fails
    // the next send in its place; it is consumed by then, so once more serves.
    for (int attempt = 0; attempt < kSendAttempts; ++attempt) {
        sent = std::chrono::system_clock::now();
        n = sendto(m_fd, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to),
                   toLength);
        if (n >= 0 || (errno != EINTR && errno != ECONNREFUSED && errno != EHOSTUNREACH &&
                       errno != ENETUNREACH))
            break;
    }
    if (n < 0)
        return false;
    if (n != static_cast<ssize_t>(size)) {
        errno = EMSGSIZE;
        return false;
    }
    if (pSent)
        *pSent = sent;
    return true;
}

bool CDatagramSocket::ReadRefusal(DatagramEvent& event) {
    for (int reads = 0; reads < kMaxReadsPerCall; ++reads) {
        unsigned char payload[64];
        iovec io{payload, sizeof payload};
        alignas(cmsghdr) unsigned char control[256];
        sockaddr_storage destination{};
        msghdr message{};
        message.msg_name = &destination;
        message.msg_namelen = sizeof destination;
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        if (recvmsg(m_fd, &message, MSG_ERRQUEUE | MSG_DONTWAIT) < 0)
            return false;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            const bool bV4 = c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_RECVERR;
            const bool bV6 = c->cmsg_level == IPPROTO_IPV6 && c->cmsg_type == IPV6_RECVERR;
            if ((!bV4 && !bV6) || c->cmsg_len < CMSG_LEN(sizeof(sock_extended_err)))
                continue;
            sock_extended_err error{};
            std::memcpy(&error, CMSG_DATA(c), sizeof error);
            const bool bPortRefused = bV4 ? error.ee_origin == SO_EE_ORIGIN_ICMP &&
                                                error.ee_type == kDestinationUnreachable &&
                                                error.ee_code == kPortUnreachable
                                          : error.ee_origin == SO_EE_ORIGIN_ICMP6 &&
                                                error.ee_type == kDestinationUnreachable6 &&
                                                error.ee_code == kPortUnreachable6;
            // The name is the destination of the datagram that was refused.
            NetIp ip;
            std::uint16_t port = 0;
            if (bPortRefused && ReadSocketAddress(destination, ip, port) && ip.bIpv6 == m_bIpv6) {
                event.kind = DatagramEvent::Kind::Unreachable;
                event.from = ip;
                event.port = port;
                event.size = 0;
                event.received = std::chrono::system_clock::now();
                return true;
            }
        }
    }
    return false;
}

bool CDatagramSocket::Receive(void* buffer, std::size_t size, DatagramEvent& event) {
    if (m_fd < 0)
        return false;
    if (ReadRefusal(event))
        return true;
    for (int reads = 0; reads < kMaxReadsPerCall; ++reads) {
        sockaddr_storage from{};
        WallTime received;
        bool bCut = false;
        const long n = ReceiveStamped(m_fd, buffer, size, &from, &received, &bCut);
        if (n == kReceiveNothing)
            return false;
        // An error here is the pending refusal of the socket as a whole; the
        // queued report above already told whom it concerns.
        NetIp ip;
        std::uint16_t port = 0;
        if (n < 0 || !ReadSocketAddress(from, ip, port) || ip.bIpv6 != m_bIpv6)
            continue;
        event.kind = bCut ? DatagramEvent::Kind::TooLong : DatagramEvent::Kind::Datagram;
        event.from = ip;
        event.port = port;
        event.size = static_cast<int>(std::min(static_cast<std::size_t>(n), size));
        event.received = received;
        return true;
    }
    return false;
}
