/*
 * Ties echo replies and expiries to waiting requests through one map; a number from NextSequence
 * is reserved only once Add stores it.
 */
#include "probe/EchoTable.h"

std::uint16_t CEchoTable::NextSequence() {
    // Skips numbers still waiting after the wrap from 65535 to 0.
    while (m_waiting.count(m_nextSequence))
        ++m_nextSequence;
    return m_nextSequence++;
}

void CEchoTable::Add(std::uint16_t sequence, const EchoRequest& request) {
    m_waiting[sequence] = request;
}

const EchoRequest* CEchoTable::Match(std::uint16_t sequence, const ServerAddress& from) const {
    const auto it = m_waiting.find(sequence);
    if (it == m_waiting.end() || !(it->second.to == from))
        return nullptr;
    // Points into the map, so copy it before Remove.
    return &it->second;
}

bool CEchoTable::Expire(std::uint16_t sequence, std::size_t server, TimePoint deadline) {
    const auto it = m_waiting.find(sequence);
    if (it == m_waiting.end() || it->second.server != server || it->second.deadline != deadline)
        return false;
    m_waiting.erase(it);
    return true;
}
