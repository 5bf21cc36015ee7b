// The orders in which the server list can show its lines, one per column.
#pragma once

class CServerInfo;

enum class SortColumn { Ping = 0, Timeouts, Address, Name, Map, Players };
constexpr int kSortColumnCount = 6;

// A stored column number as a column; anything unknown is Ping.
SortColumn SortColumnFromInt(int n);

// True when line a comes before line b. Ping: servers that answered first,
// then those marked no-response, each by ping; T/O by number, Players by the
// count the list shows (servers/PlayerCount.h);
// the address by its value; names and maps without regard to case. Ties go
// by the line text, byte-wise, and a line without a record comes first.
// Descending reverses the whole order.
bool LineBefore(SortColumn column, bool bDescending, const CServerInfo* a, const char* lineA,
                const CServerInfo* b, const char* lineB);

// Groups that come before the rest whichever way the list is sorted:
// favourites, then servers with a friend on them, each group in the
// column's order.
struct LineGroups {
    bool bFavouritesFirst = false;
    bool bFriendsFirst = false;
};

bool LineBefore(const LineGroups& groups, SortColumn column, bool bDescending, const CServerInfo* a,
                const char* lineA, const CServerInfo* b, const char* lineB);
