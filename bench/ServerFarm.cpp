/*
 * Plays many servers through a few wildcard UDP sockets on one thread. The constructor indexes the
 * servers by normalised address and port, binds one socket for each distinct IP version and port,
 * and starts the thread only if every bind worked. Run waits for readable sockets; Serve takes the
 * destination address from a datagram's control data, looks up the server there and sends what
 * FarmReply returns. The map and the socket list are complete before the thread starts and stay
 * unchanged while it runs, so they need no lock; the stop flag and the counters are atomic.
 */
#include "bench/ServerFarm.h"

#include "bench/FarmReplies.h"
#include "tools/fixtures/LoopbackSocket.h"
#include "tools/fixtures/NetNamespace.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <set>

namespace bench {
namespace {
using Clock = std::chrono::steady_clock;
// The longest poll sleeps before Run looks at the stop flag and the lifetime again, and so roughly
// what an idle farm's destructor waits.
constexpr int kSliceMs = 10;
// Datagrams taken from one socket before the next has its turn. What is left keeps the socket
// readable, so the following poll returns at once.
constexpr int kBatch = 64;

// The address in inet_ntop's form, so that every spelling of one address
// finds the same server; "" for no address.
std::string NormalForm(const std::string& text) {
    char out[INET6_ADDRSTRLEN] = {};
    in6_addr v6{};
    in_addr v4{};
    // For example "FD77:0::A:1" becomes "fd77::a:1", the same text Serve gets from inet_ntop for a
    // destination.
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1)
        return inet_ntop(AF_INET6, &v6, out, sizeof out) ? out : "";
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1)
        return inet_ntop(AF_INET, &v4, out, sizeof out) ? out : "";
    return "";
}

// Each datagram's destination address says which server it was for.
bool AskDestination(int fd, bool bIpv6) {
    // Without this option the kernel attaches no destination, and Serve drops a datagram that has
    // none.
    const int on = 1;
    return bIpv6 ? setsockopt(fd, IPPROTO_IPV6, IPV6_RECVPKTINFO, &on, sizeof on) == 0
                 : setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) == 0;
}
} // namespace

ServerFarm::ServerFarm(const fixtures::NetNamespace& ns, const std::vector<Server>& servers,
                       int lifetimeMs) {
    std::set<std::pair<bool, std::uint16_t>> wanted;
    for (const Server& s : servers) {
        const std::string address = NormalForm(s.address);
        if (address.empty())
            continue;
        // Of two entries with the same address and port, the later one replaces the earlier.
        m_servers[{address, s.port}] = s;
        // In normal form only an IPv6 address contains a colon.
        wanted.insert({address.find(':') != std::string::npos, s.port});
    }
    bool bAll = true;
    ns.RunInside([&] {
        for (const auto& [bIpv6, port] : wanted) {
            const int fd = fixtures::BindLoopback(bIpv6 ? "::" : "0.0.0.0", port, SOCK_DGRAM);
            if (fd < 0 || !AskDestination(fd, bIpv6)) {
                if (fd >= 0)
                    close(fd);
                // The other sockets are still opened, but the farm is not Ok and no thread starts;
                // the destructor closes what was opened.
                bAll = false;
                continue;
            }
            m_sockets.push_back({fd, bIpv6, port});
        }
    });
    m_bOk = bAll && !m_sockets.empty();
    if (m_bOk)
        m_thread = std::thread([this, lifetimeMs] { Run(lifetimeMs); });
}

ServerFarm::~ServerFarm() {
    // The thread must have ended before the sockets are closed, or it could poll a descriptor that
    // is closed or already reused.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    for (const Socket& s : m_sockets)
        close(s.fd);
}

void ServerFarm::Run(int lifetimeMs) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(lifetimeMs);
    std::vector<pollfd> polls;
    // Same order as m_sockets, so that index i below means the same socket in both.
    for (const Socket& s : m_sockets)
        polls.push_back({s.fd, POLLIN, 0});
    while (!m_stop && Clock::now() < end) {
        if (poll(polls.data(), polls.size(), kSliceMs) <= 0)
            continue;
        for (std::size_t i = 0; i < polls.size(); ++i) {
            if (polls[i].revents & POLLIN)
                Serve(m_sockets[i]);
        }
    }
}

void ServerFarm::Serve(const Socket& socket) {
    // Room for the larger of the two structures: in6_pktinfo takes 20 bytes, in_pktinfo 12.
    constexpr std::size_t kControlSize = CMSG_SPACE(sizeof(in6_pktinfo));
    for (int i = 0; i < kBatch; ++i) {
        std::uint8_t buffer[2048];
        sockaddr_storage from{};
        alignas(cmsghdr) unsigned char control[kControlSize];
        iovec io{buffer, sizeof buffer};
        msghdr message{};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t n = recvmsg(socket.fd, &message, MSG_DONTWAIT);
        if (n < 0)
            break;
        // The destination, and the source the reply must leave from.
        char address[INET6_ADDRSTRLEN] = {};
        alignas(cmsghdr) unsigned char source[kControlSize] = {};
        std::size_t sourceSize = 0;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            cmsghdr* out = reinterpret_cast<cmsghdr*>(source);
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                in_pktinfo info{};
                std::memcpy(&info, CMSG_DATA(c), sizeof info);
                inet_ntop(AF_INET, &info.ipi_addr, address, sizeof address);
                in_pktinfo reply{};
                // On sending, ipi_spec_dst is the source address. A wildcard socket would
                // otherwise leave the choice to routing, and the client could see a reply from an
                // address it never asked. The interface index stays 0, so routing still picks the
                // interface.
                reply.ipi_spec_dst = info.ipi_addr;
                out->cmsg_level = IPPROTO_IP;
                out->cmsg_type = IP_PKTINFO;
                out->cmsg_len = CMSG_LEN(sizeof reply);
                std::memcpy(CMSG_DATA(out), &reply, sizeof reply);
                sourceSize = CMSG_SPACE(sizeof reply);
            } else if (c->cmsg_level == IPPROTO_IPV6 && c->cmsg_type == IPV6_PKTINFO) {
                in6_pktinfo info{};
                std::memcpy(&info, CMSG_DATA(c), sizeof info);
                inet_ntop(AF_INET6, &info.ipi6_addr, address, sizeof address);
                in6_pktinfo reply{};
                // IPv6 has one address field for both directions: the destination on receipt, the
                // source on sending.
                reply.ipi6_addr = info.ipi6_addr;
                out->cmsg_level = IPPROTO_IPV6;
                out->cmsg_type = IPV6_PKTINFO;
                out->cmsg_len = CMSG_LEN(sizeof reply);
                std::memcpy(CMSG_DATA(out), &reply, sizeof reply);
                sourceSize = CMSG_SPACE(sizeof reply);
            }
        }
        if (!sourceSize)
            continue;
        // The control data holds no port, so it comes from the socket.
        const auto server = m_servers.find({address, socket.port});
        if (server == m_servers.end())
            continue;
        // Counted before the quiet check, so requests to a quiet server show up in Requests() as
        // well.
        ++m_nRequests;
        if (!server->second.bAnswer)
            continue;
        std::vector<std::uint8_t> reply =
            FarmReply(server->second, buffer, static_cast<std::size_t>(n));
        if (reply.empty())
            continue;
        iovec out{reply.data(), reply.size()};
        msghdr answer{};
        answer.msg_name = &from;
        answer.msg_namelen = message.msg_namelen;
        answer.msg_iov = &out;
        answer.msg_iovlen = 1;
        answer.msg_control = source;
        answer.msg_controllen = sourceSize;
        if (sendmsg(socket.fd, &answer, 0) == static_cast<ssize_t>(reply.size()))
            ++m_nReplies;
    }
}

} // namespace bench
