// What the watch tells the desktop: a friend appearing on a server, or a
// favourite reaching the player count the user set. Each appearance is told
// once: a friend who stays is not told again, one who leaves and comes back
// is; a favourite is told again only after it fell below the count.
#pragma once

#include "servers/ServerAddress.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CFriendList;
class CServerInfo;

struct PeopleAlert {
    std::string summary; // program bytes: the notifier shows and escapes them
    std::string body;
};

class CPeopleAlerts {
public:
    // Looks at the record as its last probe left it; nFavouriteCount 0 tells
    // no favourite.
    void Look(const CServerInfo& info, const CFriendList& friends, int nFavouriteCount);
    std::vector<PeopleAlert> TakeAlerts();
    void Clear();

private:
    struct Seen {
        std::unordered_set<std::string> friends; // folded names on it last time
        bool bReached = false;
    };
    std::unordered_map<ServerAddress, Seen> m_seen;
    std::vector<PeopleAlert> m_alerts;
};

// The alerts of the program, which the probes' results feed.
extern CPeopleAlerts g_PeopleAlerts;
