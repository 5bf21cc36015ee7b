// The orders in which the server list can show its lines, one per column.
#pragma once

class CServerInfo;

enum class SortColumn {
    Ping = 0,
    Timeouts,
    Address,
    Name,
    Map,
    Players,
    Mod,
    Family,
    Spectators,
    Mode,
    Match,
    Country
};
constexpr int kSortColumnCount = 12;

// A stored column number as a column; anything unknown is Ping.
SortColumn SortColumnFromInt(int n);

// True when line a comes before line b. A line without a record comes
// first; servers that did not answer the query come last, whichever way the
// order goes. Ping and T/O by number, Players by the count the list shows
// (servers/PlayerCount.h); the address by its value; names, maps and mods
// without regard to case; the family by its kind; a match's mode and state
// by their plain text, a match in progress before the others; the country
// by its code, servers without one after the others when ascending. Equal
// keys go by ping,
// then by address, then by the line text, in that order whichever way:
// descending reverses the chosen key alone.
bool LineBefore(SortColumn column, bool bDescending, const CServerInfo* a, const char* lineA,
                const CServerInfo* b, const char* lineB, bool bCountBots = false);

// Groups that come before the rest whichever way the list is sorted:
// favourites, then servers with a friend on them, each group in the
// column's order.
struct LineGroups {
    bool bFavouritesFirst = false;
    bool bFriendsFirst = false;
    bool bCountBots = false; // as the Players column counts
};

bool LineBefore(const LineGroups& groups, SortColumn column, bool bDescending, const CServerInfo* a,
                const char* lineA, const CServerInfo* b, const char* lineB);
