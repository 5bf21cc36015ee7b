/*
 * Times a bare exchange of queries and pings with a set of servers. RunFloor does the work: one
 * loop sends by a schedule, drains the replies, ends the waits that ran out and sleeps until
 * something is next due. Its state array, indexed like the targets, holds what a target still
 * waits for, and two maps lead from a reply's address or echo sequence number back to that index.
 * RunMasterFloor first gathers its targets from a master's list; MeasureFloor takes them from
 * records and runs the loop inside the client's namespace.
 */
#include "bench/FloorProber.h"

#include "platform/os/PollWait.h"
#include "probe/ProbeSockets.h"
#include "probe/QwPing.h"
#include "probe/QwStatus.h"
#include "probe/ServerReply.h"
#include "probe/StatusResponse.h"
#include "sources/QwMasterReply.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace bench {
namespace {
using Clock = std::chrono::steady_clock;
// The query is sent once, and these waits are joined into a single deadline: with a wait of 1000
// ms it ends after 3000 ms.
constexpr int kQueryWaits = 3;
// A floor still running after this is broken.
constexpr auto kBound = std::chrono::seconds(120);
// A master whose list has not all come by then is broken.
constexpr auto kListBound = std::chrono::seconds(10);
// A getstatus with a fixed challenge: the servers answer any.
constexpr char kStatusChallenge[] = "floor";

struct Target {
    // Has a meaning only while bQueryOut is set.
    Clock::time_point queryDeadline{};
    int nEchoesOut = 0;
    // QuakeWorld's own "k" pings where no echo socket opens: their waits'
    // ends, oldest first.
    std::vector<Clock::time_point> pings;
    bool bQueryOut = false;
};

// An echo request still out, kept under its sequence number; target is the index into state.
struct Echo {
    std::size_t target = 0;
    ServerAddress to; // the port is 0, as on the replies
    Clock::time_point deadline{};
};
} // namespace

std::vector<FloorTarget> FloorTargets(const std::vector<CServerInfo>& records) {
    std::vector<FloorTarget> targets;
    targets.reserve(records.size());
    for (const CServerInfo& r : records)
        targets.push_back({r.m_addr, r.m_family});
    return targets;
}

FloorResult RunFloor(const ProbeOptions& options, const std::vector<FloorTarget>& targets) {
    FloorResult result;
    CProbeSockets sockets;
    sockets.Open(options.bPing && options.bEchoSocket, true);
    // At least 1, since due() divides by it.
    const double rate = std::max(1, options.nSendRate);
    const auto queryWait = std::chrono::milliseconds(options.nQueryWaitMs) * kQueryWaits;
    const auto echoWait = std::chrono::milliseconds(options.nPingWaitMs);

    std::vector<Target> state(targets.size());
    std::unordered_map<ServerAddress, std::size_t> byAddress;
    std::unordered_map<std::uint16_t, Echo> echoes;
    unsigned char statusRequest[kStatusRequestMaxSize];
    const std::size_t statusSize =
        BuildStatusRequest(kStatusChallenge, statusRequest, sizeof statusRequest);

    std::size_t next = 0;    // the next target to send to
    int nEchoesToSend = 0;   // of the target before next
    bool bUdpPings = false;  // its echoes go as "k" datagrams
    double nPacketsSent = 0; // the pace: packet k leaves k / rate after the start
    int nOpen = 0;           // targets with a query or an echo still out
    std::uint16_t sequence = 1;
    const Clock::time_point start = Clock::now();
    // Counted from the start and not from the packet before, so a late wake-up is caught up with
    // and the pace does not drift. At 2000 a second, after 3 packets the next is due 1.5 ms after
    // the start.
    auto due = [&] {
        return start + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(nPacketsSent / rate));
    };
    auto finish = [&](Target& t) {
        if (!t.bQueryOut && t.nEchoesOut == 0 && t.pings.empty())
            --nOpen;
    };
    // The latest answer or wait's end so far. The result's time stops here, not where the loop
    // ends.
    Clock::time_point last = start;
    while (next < targets.size() || nEchoesToSend > 0 || nOpen > 0) {
        Clock::time_point now = Clock::now();
        if (now - start > kBound)
            break;
        // Send what the pace allows: a target's query, then its echoes.
        while ((next < targets.size() || nEchoesToSend > 0) && due() <= now) {
            if (nEchoesToSend > 0) {
                // next has already moved past the target whose echoes these are. They all go out
                // before another target's query does.
                const std::size_t i = next - 1;
                WallTime sent;
                if (bUdpPings) {
                    if (sockets.SendDatagram(targets[i].address, kQwPingRequest, kQwPingRequestSize,
                                             &sent))
                        state[i].pings.push_back(now + echoWait);
                } else if (sockets.SendEcho(targets[i].address, sequence, &sent)) {
                    Echo e{i, targets[i].address, now + echoWait};
                    // Replies are compared with the whole address, port included, and theirs is 0.
                    e.to.port = 0;
                    echoes[sequence] = e;
                    ++state[i].nEchoesOut;
                }
                ++sequence;
                --nEchoesToSend;
                // A send that failed uses up its place in the pace too, and its sequence number.
                nPacketsSent += 1;
                continue;
            }
            const FloorTarget& t = targets[next];
            Target& s = state[next];
            ++next;
            // Passed over without cost: no packet is counted, no wait begins, and the target stays
            // unanswered.
            if (!sockets.CanProbe(t.address))
                continue;
            ++nOpen;
            WallTime sent;
            const ProtocolFamily f = t.family;
            if (f == ProtocolFamily::Unknown || f == ProtocolFamily::DarkPlacesText)
                sockets.SendDatagram(t.address, statusRequest, statusSize, &sent);
            if (f == ProtocolFamily::Unknown || f == ProtocolFamily::NetQuake)
                sockets.SendDatagram(t.address, kServerInfoRequest, kServerInfoRequestSize, &sent);
            if (f == ProtocolFamily::Unknown || f == ProtocolFamily::QuakeWorld)
                sockets.SendDatagram(t.address, kQwStatusRequest, kQwStatusRequestSize, &sent);
            // The three requests to an unknown family leave together, and the pace makes up for it
            // afterwards: at 2000 a second the next packet is due 1.5 ms later instead of 0.5 ms.
            nPacketsSent += f == ProtocolFamily::Unknown ? 3 : 1;
            // Set whatever the sends returned, so a query that could not be sent runs out its wait
            // like an unanswered one.
            s.bQueryOut = true;
            s.queryDeadline = now + queryWait;
            // Replies are matched by address and port alone, so a later target with the same
            // address takes over the entry.
            byAddress[t.address] = next - 1;
            // As the run pings: echoes where the socket opened, else a
            // QuakeWorld server's own ping.
            const bool bEcho = sockets.EchoOpen(t.address);
            bUdpPings = !bEcho && f == ProtocolFamily::QuakeWorld;
            nEchoesToSend = options.bPing && (bEcho || bUdpPings) ? options.nPings : 0;
        }
        // Take what came.
        ProbeEchoReply echo;
        while (sockets.ReceiveEcho(echo)) {
            const auto it = echoes.find(echo.sequence);
            // Skips a reply from another address than the one asked, and a repeated one, whose
            // entry went with the first.
            if (it == echoes.end() || !(it->second.to == echo.from))
                continue;
            Target& s = state[it->second.target];
            echoes.erase(it);
            --s.nEchoesOut;
            ++result.nEchoesAnswered;
            finish(s);
            last = Clock::now();
        }
        unsigned char buffer[2048];
        DatagramEvent event;
        ServerAddress from;
        while (sockets.ReceiveDatagram(buffer, sizeof buffer, event, from)) {
            const auto it = byAddress.find(from);
            // An unreachable report does not cut a wait short; the target is treated as silent.
            if (it == byAddress.end() || event.kind == DatagramEvent::Kind::Unreachable)
                continue;
            Target& s = state[it->second];
            // Tested before the query, because any datagram that gets past this point counts as
            // the query's answer.
            if (event.kind == DatagramEvent::Kind::Datagram && !s.pings.empty() &&
                IsQwPingReply(buffer, static_cast<std::size_t>(event.size))) {
                const Clock::time_point at = Clock::now();
                // The replies are matched by order, to the oldest ping still in its wait. With
                // waits ending at 1000 and 1500 ms, a reply at 1200 ms drops the first and answers
                // the second.
                while (!s.pings.empty() && s.pings.front() < at)
                    s.pings.erase(s.pings.begin()); // its wait ended
                if (!s.pings.empty()) {
                    s.pings.erase(s.pings.begin());
                    ++result.nEchoesAnswered;
                    last = at;
                }
                finish(s);
                continue;
            }
            // A server of unknown family may answer more than one of its three requests; the first
            // answer counts and the others end here.
            if (!s.bQueryOut)
                continue;
            s.bQueryOut = false;
            ++result.nAnswered;
            finish(s);
            last = Clock::now();
        }
        // End the waits that ran out.
        now = Clock::now();
        // The earliest moment at which there is something to do: the next send, or one of the
        // deadlines the scans below find. The bound stands in when nothing is left to send.
        Clock::time_point wake = next < targets.size() || nEchoesToSend > 0 ? due() : now + kBound;
        for (auto it = echoes.begin(); it != echoes.end();) {
            if (it->second.deadline <= now) {
                Target& s = state[it->second.target];
                --s.nEchoesOut;
                finish(s);
                // The deadline itself and not now, so that waking late adds nothing to the
                // measured time.
                last = std::max(last, it->second.deadline);
                it = echoes.erase(it);
            } else {
                wake = std::min(wake, it->second.deadline);
                ++it;
            }
        }
        // Targets from next on have been sent nothing yet.
        for (std::size_t i = 0; i < next; ++i) {
            Target& s = state[i];
            if (!s.pings.empty()) {
                // Whether the pings alone keep the target open, read before they are removed. If
                // the query is out as well, its own end below closes the target, even in this same
                // round.
                const bool bOpen = !s.bQueryOut && s.nEchoesOut == 0;
                while (!s.pings.empty() && s.pings.front() <= now) {
                    last = std::max(last, s.pings.front());
                    s.pings.erase(s.pings.begin());
                }
                if (!s.pings.empty())
                    wake = std::min(wake, s.pings.front());
                else if (bOpen)
                    --nOpen;
            }
            if (!s.bQueryOut)
                continue;
            if (s.queryDeadline <= now) {
                s.bQueryOut = false;
                finish(s);
                last = std::max(last, s.queryDeadline);
            } else {
                wake = std::min(wake, s.queryDeadline);
            }
        }
        std::vector<pollfd> fds;
        for (const Wait& w : sockets.Fds())
            fds.push_back({w.fd, POLLIN, 0});
        // Rounded down to whole milliseconds: with less than one left the loop goes round without
        // sleeping, as packets 0.5 ms apart need.
        const auto waitMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(wake - Clock::now()).count();
        // Returns early when a reply can be read, and sleeps 10 ms at most.
        if (waitMs > 0)
            poll(fds.data(), fds.size(), static_cast<int>(std::min<long long>(waitMs, 10)));
    }
    result.bSocketsOpen = !sockets.Fds().empty();
    // Stays 0 when no target could be probed, as last is then still start.
    result.seconds = std::chrono::duration<double>(last - start).count();
    return result;
}

FloorResult RunMasterFloor(const ProbeOptions& options, const ServerAddress& master,
                           std::size_t nListed) {
    std::vector<FloorTarget> targets;
    Clock::time_point start = Clock::now();
    Clock::time_point listed = start;
    {
        // Lives in this block only, so it is gone before RunFloor opens sockets of its own.
        CProbeSockets sockets;
        sockets.Open(false, true);
        if (!sockets.CanProbe(master))
            return {0, 0, 0, false};
        WallTime sent;
        // Taken again here, so that opening the sockets is not timed.
        start = Clock::now();
        sockets.SendDatagram(master, kQwMasterRequest, sizeof kQwMasterRequest, &sent);
        std::uint8_t buffer[2048];
        DatagramEvent event;
        ServerAddress from;
        // A list shorter than nListed holds the loop for the whole bound, but listed keeps the
        // time of the last datagram taken, so the idle rest is not measured.
        while (targets.size() < nListed && Clock::now() - start < kListBound) {
            while (targets.size() < nListed &&
                   sockets.ReceiveDatagram(buffer, sizeof buffer, event, from)) {
                if (!(from == master) || event.kind != DatagramEvent::Kind::Datagram)
                    continue;
                // The count is tested between datagrams, not entries, so the last datagram may
                // take targets past nListed.
                ParseQwMasterReply(buffer, static_cast<std::size_t>(event.size),
                                   [&](const QwMasterEntry& entry) {
                                       std::uint32_t ip = 0;
                                       // Copies the bytes as they stand, with no change of their
                                       // order and no demand on the alignment of entry.ip.
                                       std::memcpy(&ip, entry.ip, sizeof ip);
                                       targets.push_back({ServerAddress::FromIpv4(ip, entry.port),
                                                          ProtocolFamily::QuakeWorld});
                                       return true;
                                   });
                listed = Clock::now();
            }
            std::vector<pollfd> fds;
            for (const Wait& w : sockets.Fds())
                fds.push_back({w.fd, POLLIN, 0});
            if (targets.size() < nListed)
                poll(fds.data(), fds.size(), 10);
        }
    }
    FloorResult result = RunFloor(options, targets);
    // Adds the time the list took; what passed between its last datagram and the first send of
    // RunFloor is left out.
    result.seconds += std::chrono::duration<double>(listed - start).count();
    return result;
}

FloorResult MeasureFloor(const fixtures::NetNamespace& client, const ProbeOptions& options,
                         const std::vector<CServerInfo>& records) {
    const std::vector<FloorTarget> targets = FloorTargets(records);
    FloorResult result;
    // The sockets are opened within this call, so they belong to the client's namespace and their
    // traffic crosses its link.
    client.RunInside([&] { result = RunFloor(options, targets); });
    return result;
}

} // namespace bench
