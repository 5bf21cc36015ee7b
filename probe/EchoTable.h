// The echo requests of a probe run still waiting, by their sequence number:
// a reply counts only when its number is waiting and it comes from the
// address the request went to, and a request's wait ends only the request
// that still has that number.
#pragma once

#include "platform/os/Clock.h"
#include "servers/ServerAddress.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

struct EchoRequest {
    std::size_t server = 0;
    ServerAddress to; // the port is 0, as on the replies
    WallTime sentWall;
    TimePoint deadline;
};

class CEchoTable {
public:
    // A number for the next request, unique among those waiting; the 16
    // bits wrap only after far more requests than can be waiting at once.
    std::uint16_t NextSequence();
    void Add(std::uint16_t sequence, const EchoRequest& request);

    // The waiting request the reply answers, or null.
    const EchoRequest* Match(std::uint16_t sequence, const ServerAddress& from) const;
    void Remove(std::uint16_t sequence) { m_waiting.erase(sequence); }
    // Takes out the request whose wait ends at deadline, when the number
    // still names it (not answered, not taken again); false otherwise.
    bool Expire(std::uint16_t sequence, std::size_t server, TimePoint deadline);

    std::size_t Waiting() const { return m_waiting.size(); }
    void Clear() { m_waiting.clear(); }

private:
    std::uint16_t m_nextSequence = 1;
    std::unordered_map<std::uint16_t, EchoRequest> m_waiting;
};
