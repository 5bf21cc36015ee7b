#include "platform/os/IcmpEcho.h"

#include <linux/icmp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace {
constexpr int kDataSize = 32;
constexpr int kHeaderSize = 8;
constexpr unsigned char kEchoRequest = 8;
constexpr unsigned char kEchoReply = 0;

using Clock = std::chrono::steady_clock;

// A ping socket where net.ipv4.ping_group_range admits us, else a raw one.
int OpenEchoSocket(bool& bPingSocket) {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    bPingSocket = fd >= 0;
    if (fd < 0)
        fd = socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd >= 0 && !bPingSocket) {
        // A raw socket sees every ICMP packet of the machine; only replies matter.
        icmp_filter filter{};
        filter.data = ~(1u << kEchoReply);
        setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
    }
    return fd;
}

std::uint16_t Checksum(const unsigned char* data, std::size_t n) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < n; i += 2)
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    if (n % 2)
        sum += static_cast<std::uint32_t>(data[n - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

std::uint16_t NextIdentifier() {
    // Distinct per process and per handle, so parallel series keep their replies.
    static std::atomic<unsigned> counter{0};
    return static_cast<std::uint16_t>(static_cast<unsigned>(getpid()) * 131u + counter++);
}

class CKernelEchoHandle final : public CIcmpEchoHandle {
public:
    CKernelEchoHandle(int fd, bool bPingSocket)
        : m_fd(fd), m_bPingSocket(bPingSocket), m_nIdentifier(NextIdentifier()) {}
    ~CKernelEchoHandle() override { close(m_fd); }
    CKernelEchoHandle(const CKernelEchoHandle&) = delete;
    CKernelEchoHandle& operator=(const CKernelEchoHandle&) = delete;

    int SendEcho(std::uint32_t address, int nTimeoutMs, std::uint32_t* pRoundTrip) override {
        const std::uint16_t sequence = ++m_nSequence;
        unsigned char packet[kHeaderSize + kDataSize] = {};
        packet[0] = kEchoRequest;
        packet[4] = static_cast<unsigned char>(m_nIdentifier >> 8);
        packet[5] = static_cast<unsigned char>(m_nIdentifier);
        packet[6] = static_cast<unsigned char>(sequence >> 8);
        packet[7] = static_cast<unsigned char>(sequence);
        for (int i = 0; i < kDataSize; ++i)
            packet[kHeaderSize + i] = static_cast<unsigned char>('a' + i % 23);
        const std::uint16_t sum = Checksum(packet, sizeof packet);
        packet[2] = static_cast<unsigned char>(sum >> 8);
        packet[3] = static_cast<unsigned char>(sum);

        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = address;
        const Clock::time_point start = Clock::now();
        if (sendto(m_fd, packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&to),
                   sizeof to) != static_cast<ssize_t>(sizeof packet))
            return 0;
        const Clock::time_point deadline =
            start + std::chrono::milliseconds(nTimeoutMs > 0 ? nTimeoutMs : 0);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd p{m_fd, POLLIN, 0};
            const int ready = poll(&p, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return 0;
            if (IsOwnReply(address, sequence)) {
                const auto elapsed =
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
                if (pRoundTrip)
                    *pRoundTrip = static_cast<std::uint32_t>(elapsed.count());
                return 1;
            }
        }
    }

private:
    // Reads one waiting packet; true when it answers this request. Anything
    // else (other programs' replies, late replies of earlier requests) is dropped.
    bool IsOwnReply(std::uint32_t address, std::uint16_t sequence) {
        unsigned char buffer[1500];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = recvfrom(m_fd, buffer, sizeof buffer, 0,
                                   reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n <= 0 || from.sin_addr.s_addr != address)
            return false;
        // A raw socket hands over the IP header too.
        std::size_t offset = 0;
        if (!m_bPingSocket)
            offset = static_cast<std::size_t>(buffer[0] & 0x0f) * 4;
        if (static_cast<std::size_t>(n) < offset + kHeaderSize)
            return false;
        const unsigned char* icmp = buffer + offset;
        if (icmp[0] != kEchoReply || icmp[1] != 0)
            return false;
        if ((icmp[6] << 8 | icmp[7]) != sequence)
            return false;
        // A ping socket's identifier is chosen by the kernel.
        return m_bPingSocket || (icmp[4] << 8 | icmp[5]) == m_nIdentifier;
    }

    int m_fd;
    bool m_bPingSocket;
    std::uint16_t m_nIdentifier;
    std::uint16_t m_nSequence = 0;
};

class CKernelIcmpLibrary final : public CIcmpLibrary {
public:
    std::unique_ptr<CIcmpEchoHandle> CreateHandle() override {
        bool bPingSocket = false;
        const int fd = OpenEchoSocket(bPingSocket);
        if (fd < 0)
            return nullptr;
        return std::make_unique<CKernelEchoHandle>(fd, bPingSocket);
    }
};
} // namespace

std::unique_ptr<CIcmpLibrary> LoadIcmpLibrary() {
    bool bPingSocket = false;
    const int fd = OpenEchoSocket(bPingSocket);
    if (fd < 0)
        return nullptr;
    close(fd);
    return std::make_unique<CKernelIcmpLibrary>();
}
