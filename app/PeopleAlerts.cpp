/*
 * Turns the records of a refresh into desktop alerts. Look takes one record at a time: friends not
 * seen before wait as arrivals, while a favourite that has just reached the count queues its alert
 * at once. EndLook closes the refresh, joins the arrivals into one alert and settles which names
 * the next refresh is compared with. TakeAlerts hands over the queue and empties it.
 */
#include "app/PeopleAlerts.h"

#include "servers/FriendList.h"
#include "servers/PlayerCount.h"
#include "servers/PlayerNames.h"
#include "servers/ServerInfo.h"

#include <algorithm>

namespace {
// A flood of alerts is no use to anyone: the rest of a look is dropped.
constexpr std::size_t kMaxPendingAlerts = 32;
// Names past these are counted, not listed: a notification is a few lines.
constexpr std::size_t kMaxNamedFriends = 6;

std::string Where(const CServerInfo& info) {
    const std::string address = ServerText(info.m_addr);
    // Without a host name the address stands alone; otherwise the name is cut to 64 bytes and the
    // address follows in brackets.
    if (info.m_strHostName.empty())
        return address;
    return info.m_strHostName.substr(0, 64) + " (" + address + ")";
}
} // namespace

void CPeopleAlerts::Look(const CServerInfo& info, const CFriendList& friends, int nFavouriteCount,
                         bool bCountBots) {
    if (!info.m_bNoResponse) {
        const std::size_t n = std::min(info.m_players.size(), kMaxKeptPlayers);
        for (std::size_t i = 0; i < n; ++i) {
            const std::string& name = info.m_players[i].name;
            // The order matters: only a friend's name gets into m_seenNow, and the failed insert
            // skips a name already met in this refresh, so a friend listed on two servers arrives
            // once, at the first one looked at.
            if (!friends.Matches(name) || !m_seenNow.insert(FoldedName(name)).second)
                continue;
            if (!m_seen.count(FoldedName(name)))
                m_arrivals.push_back({name.substr(0, kNameBytes), Where(info), info.m_id,
                                      info.m_nPlayers < info.m_nMaxPlayers});
        }
    }

    const bool bReached = nFavouriteCount > 0 && info.m_bFavourite && !info.m_bNoResponse &&
                          CountedPlayers(info, bCountBots) >= nFavouriteCount;
    // At the limit the alert is dropped, yet the address still enters m_reached below, so it is
    // not told late.
    if (bReached && !m_reached.count(info.m_addr) && m_alerts.size() < kMaxPendingAlerts)
        m_alerts.push_back({"A favourite has players",
                            Where(info) + " has " +
                                std::to_string(CountedPlayers(info, bCountBots)) + " players"});
    // Silence, a lost favourite mark or a count of 0 also takes the address out, after which
    // reaching the count is told anew.
    if (bReached)
        m_reached.insert(info.m_addr);
    else
        m_reached.erase(info.m_addr);
}

void CPeopleAlerts::EndLook(bool bWhole) {
    // With a and b seen last time and b and c now, a whole refresh leaves b and c, so a is told on
    // coming back; a stopped one leaves all three.
    if (bWhole)
        m_seen.swap(m_seenNow);
    else
        m_seen.insert(m_seenNow.begin(), m_seenNow.end());
    m_seenNow.clear();
    if (m_arrivals.empty())
        return;
    PeopleAlert alert;
    alert.bFriends = true;
    const Arrival& first = m_arrivals.front();
    const bool bOneServer = std::all_of(m_arrivals.begin(), m_arrivals.end(),
                                        [&](const Arrival& a) { return a.id == first.id; });
    // The free slot is the one noted when the first friend was found there.
    if (bOneServer && first.bFreeSlot)
        alert.join = first.id;
    const std::size_t nNamed = std::min(m_arrivals.size(), kMaxNamedFriends);
    // Eight arrivals name six and add " and 2 more".
    const std::string more = m_arrivals.size() > nNamed
                                 ? " and " + std::to_string(m_arrivals.size() - nNamed) + " more"
                                 : std::string();
    alert.summary = m_arrivals.size() == 1
                        ? std::string("A friend is playing")
                        : std::to_string(m_arrivals.size()) + " friends are playing";
    if (m_arrivals.size() == 1) {
        alert.body = first.name + " is on " + first.where;
    } else if (bOneServer) {
        for (std::size_t i = 0; i < nNamed; ++i)
            alert.body += (i ? ", " : "") + m_arrivals[i].name;
        alert.body += more + " are on " + first.where;
    } else {
        // Each with his own server, as each may be elsewhere.
        for (std::size_t i = 0; i < nNamed; ++i)
            alert.body += (i ? "; " : "") + m_arrivals[i].name + " is on " + m_arrivals[i].where;
        alert.body += more;
    }
    // Only now, as first refers into this vector until the body is built.
    m_arrivals.clear();
    // The friends come first: they are what the user waits for.
    m_alerts.insert(m_alerts.begin(), std::move(alert));
}

std::vector<PeopleAlert> CPeopleAlerts::TakeAlerts() {
    std::vector<PeopleAlert> alerts;
    alerts.swap(m_alerts);
    return alerts;
}

void CPeopleAlerts::Clear() {
    m_seen.clear();
    m_seenNow.clear();
    m_arrivals.clear();
    m_reached.clear();
    m_alerts.clear();
}
