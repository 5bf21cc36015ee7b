// A delay line between two tun devices: every packet read from one is
// written to the other a fixed time after it arrived, both ways, from a
// thread of its own that keeps one processor busy while it runs. It stops
// when destroyed, and by itself after its lifetime in any case.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace bench {

class DelayLine {
public:
    // Takes both descriptors (non-blocking tun devices without packet
    // information) and closes them when it stops.
    DelayLine(int fdA, int fdB, int oneWayDelayUs, int lifetimeMs);
    ~DelayLine();
    DelayLine(const DelayLine&) = delete;
    DelayLine& operator=(const DelayLine&) = delete;

    // Packets carried and packets dropped (queue full or write refused).
    std::uint64_t Carried() const { return m_nCarried; }
    std::uint64_t Dropped() const { return m_nDropped; }

private:
    void Run(int lifetimeMs);

    int m_fd[2];
    int m_nDelayUs;
    std::atomic<bool> m_stop{false};
    std::atomic<std::uint64_t> m_nCarried{0};
    std::atomic<std::uint64_t> m_nDropped{0};
    std::thread m_thread;
};

} // namespace bench
