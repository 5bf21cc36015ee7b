// The probe engine on a clock the test moves: real loopback sockets stand
// for the servers, and the test hands the run what came and the time.
#pragma once

#include "platform/os/Clock.h"
#include "platform/os/PollWait.h"
#include "probe/ProbeRun.h"
#include "tools/fixtures/LoopbackSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace probetest {

using Bytes = std::vector<std::uint8_t>;

// One UDP socket on a loopback address standing for a server: what reached
// it, and replies sent from it to whoever asked last.
class CSink {
public:
    explicit CSink(const std::string& address, std::uint16_t port = 0)
        : m_fd(fixtures::BindLoopback(address, port, SOCK_DGRAM, &m_port)), m_address(address) {}
    ~CSink() {
        if (m_fd >= 0)
            close(m_fd);
    }
    CSink(const CSink&) = delete;
    CSink& operator=(const CSink&) = delete;

    bool Ok() const { return m_fd >= 0; }
    std::uint16_t Port() const { return m_port; }
    const std::string& Address() const { return m_address; }

    // The datagrams that reached it since the last call: waits up to
    // waitMs for the first, then takes what follows within a short quiet.
    std::vector<Bytes> Take(int waitMs = 20) {
        std::vector<Bytes> got;
        int nWaitMs = waitMs;
        for (;;) {
            pollfd item{m_fd, POLLIN, 0};
            if (poll(&item, 1, nWaitMs) <= 0)
                return got;
            sockaddr_storage from{};
            socklen_t length = sizeof from;
            Bytes data(2048);
            const ssize_t n = recvfrom(m_fd, data.data(), data.size(), 0,
                                       reinterpret_cast<sockaddr*>(&from), &length);
            if (n < 0)
                return got;
            data.resize(static_cast<std::size_t>(n));
            got.push_back(data);
            m_from = from;
            m_fromLength = length;
            nWaitMs = 5;
        }
    }

    void Reply(const Bytes& datagram) {
        sendto(m_fd, datagram.data(), datagram.size(), 0,
               reinterpret_cast<const sockaddr*>(&m_from), m_fromLength);
    }

private:
    std::uint16_t m_port = 0;
    int m_fd;
    std::string m_address;
    sockaddr_storage m_from{};
    socklen_t m_fromLength = 0;
};

// Waits up to waitMs of real time until one of the run's sockets has
// something, so that Process finds it there.
inline void AwaitReply(const CProbeRun& run, int waitMs = 1000) {
    Ready ready;
    PollWaits(run.Fds(), waitMs, ready);
}

} // namespace probetest
