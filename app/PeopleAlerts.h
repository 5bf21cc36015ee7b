// What the watch tells the desktop: friends arriving, or a favourite
// reaching the player count the user set. A friend is told of once on
// arriving: one playing in the last refresh is not told again, wherever he
// plays now; one who left and comes back is. The friends who arrived in one
// refresh make one alert that names them all. A favourite is told again
// only after it fell below the count.
#pragma once

#include "servers/ServerAddress.h"
#include "servers/ServerId.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CFriendList;
class CServerInfo;

struct PeopleAlert {
    std::string summary; // program bytes: the notifier shows and escapes them
    std::string body;
    // The friends' alert, which takes the place of the one before while
    // that is still shown.
    bool bFriends = false;
    // The server a Join takes the user to: the one every arrived friend is
    // on, when it has a free slot; kNoServer otherwise.
    ServerId join = kNoServer;
};

class CPeopleAlerts {
public:
    // Looks at the record as its last probe left it; nFavouriteCount 0 tells
    // no favourite.
    void Look(const CServerInfo& info, const CFriendList& friends, int nFavouriteCount,
              bool bCountBots);
    // The refresh is over: the friends seen in it and not in the last one
    // make the friends' alert. bWhole is false for a refresh that was
    // stopped, whose friends not looked at count as still seen.
    void EndLook(bool bWhole);
    std::vector<PeopleAlert> TakeAlerts();
    void Clear();

private:
    struct Arrival {
        std::string name; // as the server sent it
        std::string where;
        ServerId id = kNoServer;
        bool bFreeSlot = false;
    };
    std::unordered_set<std::string> m_seen;      // folded names at the last refresh's end
    std::unordered_set<std::string> m_seenNow;   // folded names in this refresh so far
    std::vector<Arrival> m_arrivals;             // this refresh's, in the order found
    std::unordered_set<ServerAddress> m_reached; // favourites at the count
    std::vector<PeopleAlert> m_alerts;
};
