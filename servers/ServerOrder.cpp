#include "servers/ServerOrder.h"

#include "servers/QuakeText.h"
#include "servers/ServerInfo.h"

#include <cctype>
#include <cstdint>
#include <cstring>

namespace {
int Compare(long long a, long long b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

// On the plain form of Quake's characters, so that a coloured name sorts
// among the others by its letters.
int Fold(char c) {
    if (c == '\0')
        return 0;
    return std::tolower(static_cast<unsigned char>(PlainQuakeChar(static_cast<unsigned char>(c))));
}

int CompareNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const int ca = Fold(*a);
        const int cb = Fold(*b);
        if (ca != cb || ca == 0)
            return Compare(ca, cb);
    }
}

// IPv4 servers first; then by value: the bytes are in network order, so
// comparing them one by one puts 10.0.0.9 before 10.0.0.10.
int CompareAddress(const ServerAddress& a, const ServerAddress& b) {
    if (a.Family() != b.Family())
        return Compare(static_cast<int>(a.Family()), static_cast<int>(b.Family()));
    const int bytes =
        std::memcmp(a.AddressBytes().data(), b.AddressBytes().data(), a.AddressBytes().size());
    return bytes != 0 ? Compare(bytes, 0) : Compare(a.port, b.port);
}

int CompareColumn(SortColumn column, const CServerInfo& a, const CServerInfo& b) {
    switch (column) {
    case SortColumn::Ping: {
        const int group = Compare(a.m_bNoResponse != 0, b.m_bNoResponse != 0);
        return group != 0 ? group : Compare(a.m_nPing, b.m_nPing);
    }
    case SortColumn::Timeouts:
        return Compare(a.m_nTimeouts, b.m_nTimeouts);
    case SortColumn::Address:
        return CompareAddress(a.m_addr, b.m_addr);
    case SortColumn::Name:
        return CompareNoCase(a.m_strHostName.c_str(), b.m_strHostName.c_str());
    case SortColumn::Map:
        return CompareNoCase(a.m_strMapName.c_str(), b.m_strMapName.c_str());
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
