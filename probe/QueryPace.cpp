#include "probe/QueryPace.h"

#include <cstdint>
#include <deque>
#include <unordered_map>

namespace QueryPace {
namespace {
constexpr auto kMinimumGap = std::chrono::seconds(1);
constexpr auto kWindow = std::chrono::seconds(30);
constexpr std::size_t kPerWindow = 12;
// Forgotten servers are swept out after this many notes.
constexpr int kSweepEvery = 4096;

struct Memory {
    std::unordered_map<std::uint64_t, std::deque<Clock::time_point>> sent;
    int nNotesSinceSweep = 0;
};

Memory& TheMemory() {
    static Memory memory;
    return memory;
}

std::uint64_t Key(const ServerAddress& server) {
    return static_cast<std::uint64_t>(server.ip) << 16 | server.port;
}

void Forget(std::deque<Clock::time_point>& times, Clock::time_point now) {
    while (!times.empty() && times.front() + kWindow <= now)
        times.pop_front();
}
} // namespace

Clock::time_point NextAllowed(const ServerAddress& server, Clock::time_point now) {
    Memory& memory = TheMemory();
    const auto it = memory.sent.find(Key(server));
    if (it == memory.sent.end())
        return now;
    std::deque<Clock::time_point>& times = it->second;
    Forget(times, now);
    Clock::time_point next = now;
    if (!times.empty() && times.back() + kMinimumGap > next)
        next = times.back() + kMinimumGap;
    if (times.size() >= kPerWindow) {
        const Clock::time_point windowFree = times[times.size() - kPerWindow] + kWindow;
        if (windowFree > next)
            next = windowFree;
    }
    return next;
}

void NoteSent(const ServerAddress& server, Clock::time_point sent) {
    Memory& memory = TheMemory();
    std::deque<Clock::time_point>& times = memory.sent[Key(server)];
    Forget(times, sent);
    times.push_back(sent);
    if (++memory.nNotesSinceSweep >= kSweepEvery) {
        memory.nNotesSinceSweep = 0;
        for (auto it = memory.sent.begin(); it != memory.sent.end();) {
            Forget(it->second, sent);
            it = it->second.empty() ? memory.sent.erase(it) : std::next(it);
        }
    }
}

void Clear() {
    TheMemory() = Memory{};
}
} // namespace QueryPace
