#include "platform/os/EchoSocket.h"
#include "platform/os/InternetChecksum.h"

#include "platform/os/NetGuard.h"
#include "platform/os/SocketAddress.h"
#include "platform/os/StampedReceive.h"

#include <linux/icmp.h>
#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {
constexpr int kDataSize = 32;
constexpr int kHeaderSize = 8;
constexpr unsigned char kEchoRequest = 8;
constexpr unsigned char kEchoReply = 0;
constexpr unsigned char kEchoRequest6 = 128;
constexpr unsigned char kEchoReply6 = 129;
// Enough for an IP header with options, the ICMP header and far more data
// than a request carries; a longer packet is cut, which is harmless here.
constexpr std::size_t kPacketBuffer = 1500;
// A bound on packets read per call, so a flood cannot hold the caller.
constexpr int kMaxReadsPerCall = 256;

std::uint16_t RawIdentifier() {
    // Distinct per process and per socket, so that parallel runs of raw
    // sockets, which all see every reply, keep their own.
    static std::atomic<unsigned> counter{0};
    return static_cast<std::uint16_t>(static_cast<unsigned>(getpid()) * 257u + 0x4000u + counter++);
}
} // namespace

CEchoSocket::~CEchoSocket() {
    Close();
}

void CEchoSocket::Close() {
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

bool CEchoSocket::Open(bool bIpv6) {
    Close();
    m_bIpv6 = bIpv6;
    m_nOpenError = 0;
    const int family = bIpv6 ? AF_INET6 : AF_INET;
    const int protocol = bIpv6 ? static_cast<int>(IPPROTO_ICMPV6) : static_cast<int>(IPPROTO_ICMP);
    int fd = socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
    bool bPing = fd >= 0;
    if (bPing) {
        // Binding makes the kernel pick the identifier now, so it can be read.
        NetIp any;
        any.bIpv6 = bIpv6;
        sockaddr_storage local{};
        socklen_t length = FillSocketAddress(any, 0, local);
        NetIp bound;
        if (bind(fd, reinterpret_cast<const sockaddr*>(&local), length) != 0 ||
            (length = sizeof local,
             getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) ||
            !ReadSocketAddress(local, bound, m_nIdentifier)) {
            close(fd);
            fd = -1;
            bPing = false;
        }
    }
    if (fd < 0) {
        fd = socket(family, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
        if (fd < 0) {
            m_nOpenError = errno;
            return false;
        }
        // A raw socket sees every ICMP packet of the machine; only replies matter.
        if (bIpv6) {
            icmp6_filter filter{};
            ICMP6_FILTER_SETBLOCKALL(&filter);
            ICMP6_FILTER_SETPASS(kEchoReply6, &filter);
            setsockopt(fd, IPPROTO_ICMPV6, ICMP6_FILTER, &filter, sizeof filter);
        } else {
            icmp_filter filter{};
            filter.data = ~(1u << kEchoReply);
            setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
        }
        m_nIdentifier = RawIdentifier();
    }
    EnableReceiveStamps(fd);
    m_fd = fd;
    m_bPingSocket = bPing;
    return true;
}

bool CEchoSocket::Send(std::uint32_t ip, std::uint16_t sequence, WallTime* pSent) {
    return Send(NetIp::V4(ip), sequence, pSent);
}

bool CEchoSocket::Send(const NetIp& ip, std::uint16_t sequence, WallTime* pSent) {
    if (m_fd < 0 || ip.bIpv6 != m_bIpv6) {
        errno = EAFNOSUPPORT;
        return false;
    }
    if (!NetGuardAllowsIp(ip, "echo request"))
        return false;
    unsigned char packet[kHeaderSize + kDataSize] = {};
    packet[0] = m_bIpv6 ? kEchoRequest6 : kEchoRequest;
    packet[4] = static_cast<unsigned char>(m_nIdentifier >> 8);
    packet[5] = static_cast<unsigned char>(m_nIdentifier);
    packet[6] = static_cast<unsigned char>(sequence >> 8);
    packet[7] = static_cast<unsigned char>(sequence);
    for (int i = 0; i < kDataSize; ++i)
        packet[kHeaderSize + i] = static_cast<unsigned char>('a' + i % 23);
    // The kernel sums ICMPv6 itself, over a pseudo-header only it knows.
    if (!m_bIpv6) {
        const std::uint16_t sum = InternetChecksum(packet, sizeof packet);
        packet[2] = static_cast<unsigned char>(sum >> 8);
        packet[3] = static_cast<unsigned char>(sum);
    }

    sockaddr_storage to{};
    const socklen_t toLength = FillSocketAddress(ip, 0, to);
    // Taken before the send: on loopback the reply may be stamped before
    // sendto returns.
    const WallTime sent = std::chrono::system_clock::now();
    ssize_t n;
    do
        n = sendto(m_fd, packet, sizeof packet, MSG_NOSIGNAL,
                   reinterpret_cast<const sockaddr*>(&to), toLength);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return false;
    if (n != static_cast<ssize_t>(sizeof packet)) {
        errno = EMSGSIZE;
        return false;
    }
    if (pSent)
        *pSent = sent;
    return true;
}

bool CEchoSocket::Receive(EchoReply& reply) {
    if (m_fd < 0)
        return false;
    for (int reads = 0; reads < kMaxReadsPerCall; ++reads) {
        unsigned char buffer[kPacketBuffer];
        sockaddr_storage from{};
        WallTime received;
        bool bCut = false;
        long n = ReceiveStamped(m_fd, buffer, sizeof buffer, &from, &received, &bCut);
        if (n == kReceiveNothing)
            return false;
        NetIp ip;
        std::uint16_t port = 0;
        if (n < 0 || !ReadSocketAddress(from, ip, port) || ip.bIpv6 != m_bIpv6)
            continue; // an error report consumed, or an odd packet
        if (bCut)
            n = static_cast<long>(sizeof buffer);
        // A raw IPv4 socket hands over the IP header too; an ICMPv6 one never.
        std::size_t offset = 0;
        if (!m_bPingSocket && !m_bIpv6) {
            if (n < 1)
                continue;
            offset = static_cast<std::size_t>(buffer[0] & 0x0f) * 4;
        }
        if (static_cast<std::size_t>(n) < offset + kHeaderSize)
            continue;
        const unsigned char* icmp = buffer + offset;
        if (icmp[0] != (m_bIpv6 ? kEchoReply6 : kEchoReply) || icmp[1] != 0)
            continue;
        reply.from = ip;
        reply.identifier = static_cast<std::uint16_t>(icmp[4] << 8 | icmp[5]);
        reply.sequence = static_cast<std::uint16_t>(icmp[6] << 8 | icmp[7]);
        reply.received = received;
        return true;
    }
    return false;
}
