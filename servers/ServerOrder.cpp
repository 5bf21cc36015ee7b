#include "servers/ServerOrder.h"

#include "servers/MatchState.h"
#include "servers/PlayerCount.h"
#include "servers/QuakeName.h"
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
    // The terminator skips the mapping and stays 0, the value CompareNoCase stops at.
    if (c == '\0')
        return 0;
    return std::tolower(static_cast<unsigned char>(PlainQuakeChar(static_cast<unsigned char>(c))));
}

int CompareNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const int ca = Fold(*a);
        const int cb = Fold(*b);
        // Ends at the first difference or at the common end. "dm" comes before "dm6", since its 0
        // is less than any folded character.
        if (ca != cb || ca == 0)
            return Compare(ca, cb);
    }
}

// IPv4 servers first; then by value: the bytes are in network order, so
// comparing them one by one puts 10.0.0.9 before 10.0.0.10.
// Colour codes are no letters: "^1Zed" sorts after "Abe". Most names have
// none, and are compared as they are.
int CompareNames(const std::string& a, const std::string& b) {
    if (a.find('^') == std::string::npos && b.find('^') == std::string::npos)
        return CompareNoCase(a.c_str(), b.c_str());
    return CompareNoCase(PlainName(a, true).c_str(), PlainName(b, true).c_str());
}

int CompareAddress(const ServerAddress& a, const ServerAddress& b) {
    if (a.Family() != b.Family())
        return Compare(static_cast<int>(a.Family()), static_cast<int>(b.Family()));
    const int bytes =
        std::memcmp(a.AddressBytes().data(), b.AddressBytes().data(), a.AddressBytes().size());
    return bytes != 0 ? Compare(bytes, 0) : Compare(a.port, b.port);
}

// A server whose country nobody told is no nearer than one whose is known:
// the unknown go after the codes.
int CompareCountry(const char* a, const char* b) {
    if ((a[0] == '\0') != (b[0] == '\0'))
        return a[0] == '\0' ? 1 : -1;
    return Compare(std::strcmp(a, b), 0);
}

int CompareColumn(SortColumn column, const CServerInfo& a, const CServerInfo& b, bool bCountBots) {
    switch (column) {
    case SortColumn::Ping:
        return Compare(a.m_nPing, b.m_nPing);
    case SortColumn::Timeouts:
        return Compare(a.m_nTimeouts, b.m_nTimeouts);
    case SortColumn::Address:
        return CompareAddress(a.m_addr, b.m_addr);
    case SortColumn::Name:
        return CompareNames(a.m_strHostName, b.m_strHostName);
    case SortColumn::Map:
        return CompareNoCase(a.m_strMapName.c_str(), b.m_strMapName.c_str());
    case SortColumn::Players:
        return Compare(CountedPlayers(a, bCountBots), CountedPlayers(b, bCountBots));
    case SortColumn::Mod:
        return CompareNoCase(a.m_strModName.c_str(), b.m_strModName.c_str());
    case SortColumn::Family:
        return Compare(static_cast<int>(a.m_family), static_cast<int>(b.m_family));
    case SortColumn::Spectators:
        return Compare(a.m_nSpectators, b.m_nSpectators);
    case SortColumn::Mode:
        return CompareNoCase(MatchModeOf(a).c_str(), MatchModeOf(b).c_str());
    case SortColumn::Match:
        if (MatchInProgress(a) != MatchInProgress(b))
            return MatchInProgress(a) ? -1 : 1;
        return CompareNoCase(MatchStatusOf(a).c_str(), MatchStatusOf(b).c_str());
    case SortColumn::Country:
        return CompareCountry(a.m_szCountry, b.m_szCountry);
    }
    return 0;
}
} // namespace

SortColumn SortColumnFromInt(int n) {
    // Both -1 and 8 give Ping. A new column needs kSortColumnCount raised too, or its number is
    // turned into Ping here.
    return n >= 0 && n < kSortColumnCount ? static_cast<SortColumn>(n) : SortColumn::Ping;
}

bool LineBefore(SortColumn column, bool bDescending, const CServerInfo* a, const char* lineA,
                const CServerInfo* b, const char* lineB, bool bCountBots) {
    if (a == nullptr || b == nullptr) {
        const int c = Compare(a != nullptr, b != nullptr);
        return c != 0 ? c < 0 : std::strcmp(lineA ? lineA : "", lineB ? lineB : "") < 0;
    }
    const int silent = Compare(a->m_bNoResponse != 0, b->m_bNoResponse != 0);
    if (silent != 0)
        return silent < 0;
    int c = CompareColumn(column, *a, *b, bCountBots);
    if (c != 0)
        return bDescending ? c > 0 : c < 0;
    c = Compare(a->m_nPing, b->m_nPing);
    if (c == 0)
        c = CompareAddress(a->m_addr, b->m_addr);
    if (c == 0)
        c = std::strcmp(lineA ? lineA : "", lineB ? lineB : "");
    return c < 0;
}

bool LineBefore(const LineGroups& groups, SortColumn column, bool bDescending, const CServerInfo* a,
                const char* lineA, const CServerInfo* b, const char* lineB) {
    if (a && b) {
        // true sorts first: the group's members before the others.
        if (groups.bFavouritesFirst && a->m_bFavourite != b->m_bFavourite)
            return a->m_bFavourite;
        if (groups.bFriendsFirst && a->m_bFriend != b->m_bFriend)
            return a->m_bFriend;
    }
    return LineBefore(column, bDescending, a, lineA, b, lineB, groups.bCountBots);
}
