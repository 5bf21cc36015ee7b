// The QuakeWorld masters' list: asked with the three bytes "c\n\0" (no
// 0xFF prefix), answered with "\xFF\xFF\xFF\xFFd\n" and then entries of four
// address bytes and a port, most significant byte first, over as many
// datagrams as the list needs. No marker ends the list: it ends when the
// master falls silent.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::uint16_t kQwMasterPort = 27000;
constexpr std::uint8_t kQwMasterRequest[] = {'c', '\n', '\0'};

struct QwMasterEntry {
    std::uint8_t ip[4] = {}; // as sent: network order
    std::uint16_t port = 0;
};

// Reads one datagram; onEntry gets each whole entry in order and returns
// false to stop reading. False when it is no list reply at all. A cut entry
// at the end is not an entry. Nothing past size is read.
template <typename OnEntry>
bool ParseQwMasterReply(const std::uint8_t* data, std::size_t size, OnEntry&& onEntry);

namespace qwmasterreply {
constexpr std::uint8_t kHeader[] = {0xFF, 0xFF, 0xFF, 0xFF, 'd', '\n'};
constexpr std::size_t kEntrySize = 6;
} // namespace qwmasterreply

template <typename OnEntry>
bool ParseQwMasterReply(const std::uint8_t* data, std::size_t size, OnEntry&& onEntry) {
    using namespace qwmasterreply;
    if (!data || size < sizeof kHeader)
        return false;
    for (std::size_t i = 0; i < sizeof kHeader; ++i)
        if (data[i] != kHeader[i])
            return false;
    for (std::size_t at = sizeof kHeader; size - at >= kEntrySize; at += kEntrySize) {
        QwMasterEntry entry;
        for (std::size_t i = 0; i < 4; ++i)
            entry.ip[i] = data[at + i];
        entry.port = static_cast<std::uint16_t>(data[at + 4] << 8 | data[at + 5]);
        if (!onEntry(entry))
            break;
    }
    return true;
}
