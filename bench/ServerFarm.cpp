#include "bench/ServerFarm.h"

#include "tools/fixtures/FakeDetailsServer.h"
#include "tools/fixtures/FakeQuakeServer.h"
#include "tools/fixtures/LoopbackSocket.h"
#include "tools/fixtures/NetNamespace.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

namespace bench {
namespace {
using Clock = std::chrono::steady_clock;
constexpr int kSliceMs = 10;
constexpr int kBatch = 64;

// The server-information request of protocol 1 with game name "QUAKE".
bool IsServerInfoRequest(const std::uint8_t* data, std::size_t n) {
    static const std::uint8_t kRequest[] = {0x80, 0x00, 0x00, 0x0C, 0x02, 'Q',
                                            'U',  'A',  'K',  'E',  0x00, 0x01};
    return n == sizeof kRequest && std::memcmp(data, kRequest, n) == 0;
}
} // namespace

std::vector<std::uint8_t> ServerFarm::Answer(const Answers& answers, const std::uint8_t* data,
                                             std::size_t n) {
    const Server& s = answers.server;
    if (!s.bAnswer)
        return {};
    static const char kStatus[] = "\xFF\xFF\xFF\xFFgetstatus ";
    const std::size_t prefix = sizeof kStatus - 1;
    if (s.bTextQueries) {
        if (n <= prefix || std::memcmp(data, kStatus, prefix) != 0)
            return {};
        std::string text = "\xFF\xFF\xFF\xFFstatusResponse\n\\hostname\\" + s.hostName +
                           "\\mapname\\e1m1\\sv_maxclients\\16\\challenge\\" +
                           std::string(data + prefix, data + n) + "\n";
        for (int i = 0; i < s.nPlayers; ++i)
            text += std::to_string(i) + " 50 \"player " + std::to_string(i) + "\"\n";
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }
    if (IsServerInfoRequest(data, n))
        return answers.reply;
    // A player request: header, code 3, the number.
    if (n == 6 && data[0] == 0x80 && data[4] == 3 && data[5] < s.nPlayers) {
        fixtures::FakeDetailsServer::Player player;
        player.name = "player " + std::to_string(data[5]);
        return fixtures::FakeDetailsServer::PlayerReply(data[5], player);
    }
    return {};
}

ServerFarm::ServerFarm(const fixtures::NetNamespace& ns, const std::vector<Server>& servers,
                       std::uint16_t port, int lifetimeMs) {
    for (std::size_t i = 0; i < servers.size(); ++i) {
        in_addr ip{};
        if (inet_pton(AF_INET, servers[i].address.c_str(), &ip) != 1)
            continue;
        Answers& answers = m_replies[ip.s_addr];
        answers.server = servers[i];
        if (servers[i].bAnswer)
            answers.reply = fixtures::FakeQuakeServer::BuildReply(
                servers[i].address + ":" + std::to_string(port), servers[i].hostName, "e1m1",
                servers[i].nPlayers, 16);
    }
    int fd = -1;
    ns.RunInside([&fd, port] { fd = fixtures::BindLoopback("0.0.0.0", port, SOCK_DGRAM); });
    if (fd < 0)
        return;
    // Each datagram's destination address says which server it was for.
    const int on = 1;
    if (setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) != 0) {
        close(fd);
        return;
    }
    m_fd = fd;
    m_thread = std::thread([this, lifetimeMs] { Run(lifetimeMs); });
}

ServerFarm::~ServerFarm() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        close(m_fd);
}

void ServerFarm::Run(int lifetimeMs) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(lifetimeMs);
    while (!m_stop && Clock::now() < end) {
        pollfd p{m_fd, POLLIN, 0};
        if (poll(&p, 1, kSliceMs) <= 0)
            continue;
        for (int i = 0; i < kBatch; ++i) {
            std::uint8_t buffer[2048];
            sockaddr_in from{};
            alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof(in_pktinfo))];
            iovec io{buffer, sizeof buffer};
            msghdr message{};
            message.msg_name = &from;
            message.msg_namelen = sizeof from;
            message.msg_iov = &io;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            const ssize_t n = recvmsg(m_fd, &message, MSG_DONTWAIT);
            if (n < 0)
                break;
            const in_pktinfo* info = nullptr;
            for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
                if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO)
                    info = reinterpret_cast<const in_pktinfo*>(CMSG_DATA(c));
            }
            if (!info)
                continue;
            const auto server = m_replies.find(info->ipi_addr.s_addr);
            if (server == m_replies.end())
                continue;
            ++m_nRequests;
            const std::vector<std::uint8_t> answer =
                Answer(server->second, buffer, static_cast<std::size_t>(n));
            if (answer.empty())
                continue;
            // The reply leaves from the address the request was sent to.
            alignas(cmsghdr) unsigned char source[CMSG_SPACE(sizeof(in_pktinfo))] = {};
            iovec out{const_cast<std::uint8_t*>(answer.data()), answer.size()};
            msghdr reply{};
            reply.msg_name = &from;
            reply.msg_namelen = sizeof from;
            reply.msg_iov = &out;
            reply.msg_iovlen = 1;
            reply.msg_control = source;
            reply.msg_controllen = sizeof source;
            cmsghdr* c = CMSG_FIRSTHDR(&reply);
            c->cmsg_level = IPPROTO_IP;
            c->cmsg_type = IP_PKTINFO;
            c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
            in_pktinfo sourceInfo{};
            sourceInfo.ipi_spec_dst = info->ipi_addr;
            std::memcpy(CMSG_DATA(c), &sourceInfo, sizeof sourceInfo);
            if (sendmsg(m_fd, &reply, 0) == static_cast<ssize_t>(answer.size()))
                ++m_nReplies;
        }
    }
}

} // namespace bench
