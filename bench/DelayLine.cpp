#include "bench/DelayLine.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <vector>

namespace bench {
namespace {
using Clock = std::chrono::steady_clock;

// Bounds memory when a sender floods; far above what a probe pass queues.
constexpr std::size_t kMaxQueued = 65536;

struct Packet {
    Clock::time_point due;
    std::vector<unsigned char> bytes;
};
} // namespace

DelayLine::DelayLine(int fdA, int fdB, int oneWayDelayUs, int lifetimeMs)
    : m_fd{fdA, fdB}, m_nDelayUs(oneWayDelayUs) {
    m_thread = std::thread([this, lifetimeMs] { Run(lifetimeMs); });
}

DelayLine::~DelayLine() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : m_fd)
        close(fd);
}

void DelayLine::Run(int lifetimeMs) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(lifetimeMs);
    const auto delay = std::chrono::microseconds(m_nDelayUs);
    // queue[i]: packets read from m_fd[i], bound for the other side. One
    // fixed delay keeps each queue in order of due time.
    std::deque<Packet> queue[2];
    unsigned char buffer[65536];
    // It spins rather than sleeps: on a virtual machine a sleeping thread
    // can wake milliseconds late, which would show as jitter on the link and
    // as late arrival stamps. The link lives only as long as a benchmark.
    while (!m_stop) {
        const Clock::time_point now = Clock::now();
        if (now >= end)
            break;
        for (int side = 0; side < 2; ++side) {
            while (!queue[side].empty() && queue[side].front().due <= now) {
                const std::vector<unsigned char>& bytes = queue[side].front().bytes;
                if (write(m_fd[1 - side], bytes.data(), bytes.size()) ==
                    static_cast<ssize_t>(bytes.size()))
                    ++m_nCarried;
                else
                    ++m_nDropped;
                queue[side].pop_front();
            }
        }
        pollfd p[2] = {{m_fd[0], POLLIN, 0}, {m_fd[1], POLLIN, 0}};
        if (poll(p, 2, 0) <= 0)
            continue;
        // Stamped once before reading: never later than the packets came.
        const Clock::time_point arrived = Clock::now();
        for (int side = 0; side < 2; ++side) {
            if (!(p[side].revents & POLLIN))
                continue;
            for (;;) {
                const ssize_t n = read(m_fd[side], buffer, sizeof buffer);
                if (n <= 0)
                    break;
                if (queue[side].size() >= kMaxQueued) {
                    ++m_nDropped;
                    continue;
                }
                queue[side].push_back(
                    {arrived + delay, std::vector<unsigned char>(buffer, buffer + n)});
            }
        }
    }
}

} // namespace bench
