#include "bench/DelayLine.h"

#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <vector>

namespace bench {
namespace {
using Clock = std::chrono::steady_clock;

// Bounds memory when a sender floods; far above what a probe pass queues.
constexpr std::size_t kMaxQueued = 65536;
// The stop flag is seen at least this often.
constexpr auto kMaxSlice = std::chrono::milliseconds(10);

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
    // The default slack of 50 us would add to every release.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(lifetimeMs);
    const auto delay = std::chrono::microseconds(m_nDelayUs);
    // queue[i]: packets read from m_fd[i], bound for the other side. One
    // fixed delay keeps each queue in order of due time.
    std::deque<Packet> queue[2];
    unsigned char buffer[65536];
    while (!m_stop) {
        Clock::time_point now = Clock::now();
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
        Clock::time_point wake = std::min(end, now + kMaxSlice);
        for (const std::deque<Packet>& q : queue) {
            if (!q.empty())
                wake = std::min(wake, q.front().due);
        }
        const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(wake - now);
        timespec timeout{};
        timeout.tv_sec = static_cast<time_t>(wait.count() / 1000000000);
        timeout.tv_nsec = static_cast<long>(wait.count() % 1000000000);
        pollfd p[2] = {{m_fd[0], POLLIN, 0}, {m_fd[1], POLLIN, 0}};
        if (ppoll(p, 2, &timeout, nullptr) <= 0)
            continue;
        // The arrival time is taken once per wake-up, before reading, so a
        // packet is never stamped later than it came.
        now = Clock::now();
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
                    {now + delay, std::vector<unsigned char>(buffer, buffer + n)});
            }
        }
    }
}

} // namespace bench
