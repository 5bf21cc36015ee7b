#include "probe/ServerReply.h"

#include "platform/os/BoundedText.h"

#include <cstring>

namespace {
constexpr int kFirstTextOffset = 5;
constexpr int kTrailingBytes = 3;

// The offset just past the NUL of the text at offset, or -1 when the text
// has no NUL inside the n bytes.
int SkipText(const unsigned char* data, int n, int offset) {
    if (offset >= n)
        return -1;
    const void* nul = std::memchr(data + offset, 0, static_cast<std::size_t>(n - offset));
    return nul ? static_cast<int>(static_cast<const unsigned char*>(nul) - data) + 1 : -1;
}
} // namespace

bool ParseServerReply(const unsigned char* data, int n, NetQuakeReply* reply) {
    if (!data || !reply || n < kFirstTextOffset + kTrailingBytes)
        return false;
    const int hostName = SkipText(data, n, kFirstTextOffset);
    const int mapName = hostName < 0 ? -1 : SkipText(data, n, hostName);
    const int end = mapName < 0 ? -1 : SkipText(data, n, mapName);
    if (end < 0 || n - end < kTrailingBytes)
        return false;
    reply->hostName = reinterpret_cast<const char*>(data + hostName);
    reply->mapName = reinterpret_cast<const char*>(data + mapName);
    // Counts come from the end of the datagram as unsigned bytes: a server
    // of 200 slots has 200, not -56.
    reply->nPlayers = data[n - 3];
    reply->nMaxPlayers = data[n - 2];
    return true;
}

void ApplyServerReply(const NetQuakeReply& reply, CServerInfo& info) {
    info.m_strHostName = reply.hostName;
    info.m_strMapName = reply.mapName;
    info.m_nPlayers = reply.nPlayers;
    info.m_nMaxPlayers = reply.nMaxPlayers;
}
