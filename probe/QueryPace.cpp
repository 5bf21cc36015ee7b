#include "probe/QueryPace.h"

#include <cstdint>
#include <deque>
#include <unordered_map>

namespace QueryPace {
namespace {
// Forgotten servers are swept out after this many notes.
constexpr int kSweepEvery = 4096;

struct Budget {
    Clock::duration minimumGap;
    Clock::duration window;
    std::size_t perWindow;
};

// A little over a second apart: a server that drops what comes within a
// second of the last request measures on its own clock, after the network's
// jitter, and must never see two inside its second.
constexpr Budget kQueryBudget{std::chrono::milliseconds(1100), std::chrono::seconds(30), 12};
// Twenty walk requests 50 ms apart span 950 ms; the twenty-first waits until
// 1.1 s after the first, so no second the server counts holds more than twenty.
constexpr Budget kWalkBudget{std::chrono::milliseconds(50), std::chrono::milliseconds(1100), 20};

struct Memory {
    std::unordered_map<ServerAddress, std::deque<Clock::time_point>> sent;
    int nNotesSinceSweep = 0;
};

Memory& TheMemory() {
    static Memory memory;
    return memory;
}

Memory& TheWalkMemory() {
    static Memory memory;
    return memory;
}

void Forget(const Budget& budget, std::deque<Clock::time_point>& times, Clock::time_point now) {
    while (!times.empty() && times.front() + budget.window <= now)
        times.pop_front();
}

Clock::time_point Next(const Budget& budget, Memory& memory, const ServerAddress& server,
                       Clock::time_point now) {
    const auto it = memory.sent.find(server);
    if (it == memory.sent.end())
        return now;
    std::deque<Clock::time_point>& times = it->second;
    Forget(budget, times, now);
    Clock::time_point next = now;
    if (!times.empty() && times.back() + budget.minimumGap > next)
        next = times.back() + budget.minimumGap;
    if (times.size() >= budget.perWindow) {
        const Clock::time_point windowFree = times[times.size() - budget.perWindow] + budget.window;
        if (windowFree > next)
            next = windowFree;
    }
    return next;
}

void Note(const Budget& budget, Memory& memory, const ServerAddress& server,
          Clock::time_point sent) {
    std::deque<Clock::time_point>& times = memory.sent[server];
    Forget(budget, times, sent);
    times.push_back(sent);
    if (++memory.nNotesSinceSweep >= kSweepEvery) {
        memory.nNotesSinceSweep = 0;
        for (auto it = memory.sent.begin(); it != memory.sent.end();) {
            Forget(budget, it->second, sent);
            it = it->second.empty() ? memory.sent.erase(it) : std::next(it);
        }
    }
}
} // namespace

Clock::time_point NextAllowed(const ServerAddress& server, Clock::time_point now) {
    return Next(kQueryBudget, TheMemory(), server, now);
}

void NoteSent(const ServerAddress& server, Clock::time_point sent) {
    Note(kQueryBudget, TheMemory(), server, sent);
}

Clock::time_point NextWalkAllowed(const ServerAddress& server, Clock::time_point now) {
    return Next(kWalkBudget, TheWalkMemory(), server, now);
}

void NoteWalkSent(const ServerAddress& server, Clock::time_point sent) {
    Note(kWalkBudget, TheWalkMemory(), server, sent);
}

void Clear() {
    TheMemory() = Memory{};
    TheWalkMemory() = Memory{};
}
} // namespace QueryPace
