#include "probe/QueryPace.h"

#include <algorithm>

namespace {
// Forgotten servers are swept out after this many notes.
constexpr int kSweepEvery = 4096;
} // namespace

// Queries a little over a second apart: a server that drops what comes within
// a second of the last request measures on its own clock, after the
// network's jitter, and must never see two inside its second. For the same
// reason the thirteenth query waits until a little over thirty seconds
// after the first of the twelve before it, so that no thirty seconds the
// server counts hold thirteen. Twenty walk requests 50 ms apart span 950 ms;
// the twenty-first waits until 1.1 s after the first, so no second the
// server counts holds more than twenty.
CQueryPace::CQueryPace()
    : m_queries(std::chrono::milliseconds(1100), std::chrono::milliseconds(31000), 12),
      m_walk(std::chrono::milliseconds(50), std::chrono::milliseconds(1100), 20) {}

void CQueryPace::CWindow::Forget(std::vector<TimePoint>& times, TimePoint now) const {
    const auto kept =
        std::find_if(times.begin(), times.end(), [&](TimePoint t) { return t + m_window > now; });
    times.erase(times.begin(), kept);
}

TimePoint CQueryPace::CWindow::Next(const ServerAddress& server, TimePoint now) {
    const auto it = m_sent.find(server);
    if (it == m_sent.end())
        return now;
    std::vector<TimePoint>& times = it->second;
    Forget(times, now);
    TimePoint next = now;
    if (!times.empty() && times.back() + m_gap > next)
        next = times.back() + m_gap;
    if (times.size() >= m_nPerWindow) {
        const TimePoint windowFree = times[times.size() - m_nPerWindow] + m_window;
        if (windowFree > next)
            next = windowFree;
    }
    return next;
}

void CQueryPace::CWindow::Note(const ServerAddress& server, TimePoint sent) {
    std::vector<TimePoint>& times = m_sent[server];
    Forget(times, sent);
    // A send noted after a later one (a run whose turn began before another
    // sent) takes its place in time: the gap and the window count from the
    // latest sends, whatever the order in which they were told.
    times.insert(std::upper_bound(times.begin(), times.end(), sent), sent);
    if (++m_nNotesSinceSweep >= kSweepEvery) {
        m_nNotesSinceSweep = 0;
        for (auto it = m_sent.begin(); it != m_sent.end();) {
            Forget(it->second, sent);
            it = it->second.empty() ? m_sent.erase(it) : std::next(it);
        }
    }
}

TimePoint CQueryPace::NextAllowed(const ServerAddress& server, TimePoint now) {
    return m_queries.Next(server, now);
}

void CQueryPace::NoteSent(const ServerAddress& server, TimePoint sent) {
    m_queries.Note(server, sent);
}

TimePoint CQueryPace::NextWalkAllowed(const ServerAddress& server, TimePoint now) {
    return m_walk.Next(server, now);
}

void CQueryPace::NoteWalkSent(const ServerAddress& server, TimePoint sent) {
    m_walk.Note(server, sent);
}
