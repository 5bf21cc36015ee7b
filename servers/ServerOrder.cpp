#include "servers/ServerOrder.h"

#include "servers/ServerInfo.h"

#include <cctype>
#include <cstdint>
#include <cstring>

namespace {
int Compare(long long a, long long b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

int CompareNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb || ca == 0)
            return Compare(ca, cb);
    }
}

// The address in host order, so 10.0.0.9 comes before 10.0.0.10.
std::uint32_t HostOrder(std::uint32_t ip) {
    const auto* b = reinterpret_cast<const unsigned char*>(&ip);
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
           std::uint32_t{b[3]};
}

int CompareColumn(SortColumn column, const CServerInfo& a, const CServerInfo& b) {
    switch (column) {
    case SortColumn::Ping: {
        const int group = Compare(a.m_bNoResponse != 0, b.m_bNoResponse != 0);
        return group != 0 ? group : Compare(a.m_nPing, b.m_nPing);
    }
    case SortColumn::Timeouts:
        return Compare(a.m_nTimeouts, b.m_nTimeouts);
    case SortColumn::Address: {
        const int ip = Compare(HostOrder(a.m_addr.ip), HostOrder(b.m_addr.ip));
        return ip != 0 ? ip : Compare(a.m_addr.port, b.m_addr.port);
    }
    case SortColumn::Name:
        return CompareNoCase(a.m_szHostName, b.m_szHostName);
    case SortColumn::Map:
        return CompareNoCase(a.m_szMapName, b.m_szMapName);
    case SortColumn::Players:
        return Compare(a.m_nPlayers, b.m_nPlayers);
    }
    return 0;
}
} // namespace

SortColumn SortColumnFromInt(int n) {
    return n >= 0 && n < kSortColumnCount ? static_cast<SortColumn>(n) : SortColumn::Ping;
}

bool LineBefore(SortColumn column, bool bDescending, const CServerInfo* a, const char* lineA,
                const CServerInfo* b, const char* lineB) {
    int c = Compare(a != nullptr, b != nullptr);
    if (c == 0 && a && b)
        c = CompareColumn(column, *a, *b);
    if (c == 0)
        c = std::strcmp(lineA ? lineA : "", lineB ? lineB : "");
    return bDescending ? c > 0 : c < 0;
}
