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

bool ParseServerReply(const unsigned char* data, int n, CServerInfo* info) {
    if (!data || !info || n < kFirstTextOffset + kTrailingBytes)
        return false;
    const int hostName = SkipText(data, n, kFirstTextOffset);
    const int mapName = hostName < 0 ? -1 : SkipText(data, n, hostName);
    const int end = mapName < 0 ? -1 : SkipText(data, n, mapName);
    if (end < 0 || n - end < kTrailingBytes)
        return false;
    info->m_strHostName = reinterpret_cast<const char*>(data + hostName);
    info->m_strMapName = reinterpret_cast<const char*>(data + mapName);
    // Counts come from the end of the datagram, as signed bytes.
    info->m_nPlayers = static_cast<signed char>(data[n - 3]);
    info->m_nMaxPlayers = static_cast<signed char>(data[n - 2]);
    return true;
}
