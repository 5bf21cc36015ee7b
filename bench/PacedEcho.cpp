/*
 * Sends echo requests on a fixed schedule and matches the replies to them, on one thread that
 * alternates between sending what is due and polling until the next send. The sequence number of a
 * request is its index into the send times and the answered flags, which is how a reply finds its
 * start time and is counted once. The loop ends when count replies are in, or waitMs after the
 * last scheduled send. Without a usable argument or a socket the default figures come back, with
 * zero counts and times of -1.
 */
#include "bench/PacedEcho.h"
#include "platform/os/InternetChecksum.h"

#include "tools/fixtures/NetNamespace.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace bench {
namespace {
using Clock = std::chrono::steady_clock;

constexpr unsigned char kEchoRequest = 8;
constexpr unsigned char kEchoReply = 0;
constexpr std::size_t kRequestSize = 40; // header and 32 data bytes, as the program sends

long long WallNs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}
} // namespace

PacedEchoFigures PacedEcho(const fixtures::NetNamespace& ns,
                           const std::vector<std::string>& targets, int count, int ratePerSecond,
                           int waitMs) {
    PacedEchoFigures figures;
    if (targets.empty() || count <= 0 || ratePerSecond <= 0)
        return figures;
    int fd = -1;
    // A socket stays in the network namespace it was created in, so only its creation has to run
    // inside; the sends and reads below still go through that namespace.
    ns.RunInside(
        [&fd] { fd = socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP); });
    if (fd < 0)
        return figures;
    std::vector<in_addr> to(targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i)
        inet_pton(AF_INET, targets[i].c_str(), &to[i]);

    // Distinct from the program's identifiers, which start from its pid.
    const std::uint16_t id = static_cast<std::uint16_t>(0xbe00 ^ getpid());
    // Replies are timed by the kernel's receive stamp, so a late wake-up of
    // this thread does not count as link delay; that stamp is wall-clock time.
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    std::vector<long long> sentAt(static_cast<std::size_t>(count));
    std::vector<bool> answered(static_cast<std::size_t>(count), false);
    double sumMs = 0;
    // At 2000 a second the gap is 500000 ns, and the last of 4000 requests is due 3999 gaps, or
    // 1.9995 s, after the start.
    const auto gap = std::chrono::nanoseconds(1000000000LL / ratePerSecond);
    const Clock::time_point start = Clock::now();
    const Clock::time_point lastSend = start + gap * (count - 1);
    const Clock::time_point end = lastSend + std::chrono::milliseconds(waitMs);
    int next = 0;
    while (Clock::now() < end && figures.nReplies < count) {
        Clock::time_point now = Clock::now();
        // Due times count from the start, not from the previous send, so a late wake-up is made up
        // by a short burst and the average pace holds.
        while (next < count && start + gap * next <= now) {
            unsigned char packet[kRequestSize] = {};
            packet[0] = kEchoRequest;
            packet[4] = static_cast<unsigned char>(id >> 8);
            packet[5] = static_cast<unsigned char>(id);
            packet[6] = static_cast<unsigned char>(next >> 8);
            packet[7] = static_cast<unsigned char>(next);
            // The sum is taken while bytes 2 and 3 are still zero, as ICMP requires, and is then
            // stored there high byte first.
            const std::uint16_t sum = InternetChecksum(packet, sizeof packet);
            packet[2] = static_cast<unsigned char>(sum >> 8);
            packet[3] = static_cast<unsigned char>(sum);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr = to[static_cast<std::size_t>(next) % to.size()];
            sentAt[static_cast<std::size_t>(next)] = WallNs();
            if (sendto(fd, packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&address),
                       sizeof address) == static_cast<ssize_t>(sizeof packet))
                ++figures.nSent;
            // A failed send uses up its number too, so numbers keep matching the schedule; the
            // loop then runs to its end time, as count replies can no longer arrive.
            ++next;
        }
        const Clock::time_point wake = next < count ? start + gap * next : end;
        // Rounded down to whole milliseconds: with a gap of 500 us the timeout is 0, and the loop
        // spins rather than oversleep the next send.
        const int timeoutMs = static_cast<int>(std::max<long long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count()));
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0)
            continue;
        // Empties the queue; the socket is non-blocking, so recvmsg fails when nothing is left.
        for (;;) {
            unsigned char reply[1500];
            alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof(timespec))];
            iovec io{reply, sizeof reply};
            msghdr message{};
            message.msg_iov = &io;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            const ssize_t n = recvmsg(fd, &message, 0);
            if (n < 0)
                break;
            // Used only when the message carries no kernel stamp.
            long long got = WallNs();
            for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
                if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
                    timespec stamp{};
                    std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
                    got = stamp.tv_sec * 1000000000LL + stamp.tv_nsec;
                }
            }
            // A raw IPv4 socket delivers the IP header as well. Its low four bits count 32-bit
            // words, so a first byte of 0x45 means 20 bytes before the ICMP part. The socket also
            // sees echo traffic of other processes, which the identifier sorts out.
            const std::size_t header = static_cast<std::size_t>(reply[0] & 0x0f) * 4;
            if (static_cast<std::size_t>(n) < header + 8 || reply[header] != kEchoReply ||
                (reply[header + 4] << 8 | reply[header + 5]) != id)
                continue;
            // Sequence numbers wrap at 16 bits; count stays below that.
            const int sequence = reply[header + 6] << 8 | reply[header + 7];
            // The first test keeps the index within what has been sent, the second keeps a
            // duplicate reply out of the sum.
            if (sequence >= next || answered[static_cast<std::size_t>(sequence)])
                continue;
            answered[static_cast<std::size_t>(sequence)] = true;
            const double ms =
                static_cast<double>(got - sentAt[static_cast<std::size_t>(sequence)]) / 1e6;
            sumMs += ms;
            figures.maxMs = std::max(figures.maxMs, ms);
            ++figures.nReplies;
        }
    }
    close(fd);
    if (figures.nReplies > 0)
        figures.averageMs = sumMs / figures.nReplies;
    return figures;
}

} // namespace bench
