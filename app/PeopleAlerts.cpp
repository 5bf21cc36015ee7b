/*
 * Compares each look at a server with the state the previous look left under its address, and
 * queues an alert only for a change. TakeAlerts empties the queue but keeps that state, so nothing
 * is told twice; Clear drops both, so friends still playing are told anew.
 */
#include "app/PeopleAlerts.h"

#include "servers/FriendList.h"
#include "servers/PlayerCount.h"
#include "servers/PlayerNames.h"
#include "servers/ServerInfo.h"

#include <algorithm>

CPeopleAlerts g_PeopleAlerts;

namespace {
// A flood of alerts is no use to anyone: the rest of a look is dropped.
constexpr std::size_t kMaxPendingAlerts = 32;

std::string Where(const CServerInfo& info) {
    const std::string address = ServerText(info.m_addr);
    if (info.m_strHostName.empty())
        return address;
    return info.m_strHostName.substr(0, 64) + " (" + address + ")";
}
} // namespace

void CPeopleAlerts::Look(const CServerInfo& info, const CFriendList& friends, int nFavouriteCount) {
    Seen& seen = m_seen[info.m_addr];
    std::unordered_set<std::string> now;
    if (!info.m_bNoResponse) {
        const std::size_t n = std::min(info.m_players.size(), kMaxKeptPlayers);
        for (std::size_t i = 0; i < n; ++i) {
            const std::string& name = info.m_players[i].name;
            if (!friends.Matches(name))
                continue;
            const std::string folded = FoldedName(name);
            // The insert runs first, so a name is remembered even when the queue is full and its
            // dropped alert is not made up later. It also keeps a name listed twice to one alert.
            if (now.insert(folded).second && !seen.friends.count(folded) &&
                m_alerts.size() < kMaxPendingAlerts)
                m_alerts.push_back(
                    {"A friend is playing", name.substr(0, kNameBytes) + " is on " + Where(info)});
        }
    }
    seen.friends = std::move(now);

    const bool bReached = nFavouriteCount > 0 && info.m_bFavourite && !info.m_bNoResponse &&
                          CountedPlayers(info) >= nFavouriteCount;
    // With a count of 4, looks finding 3, 4, 5, 3 and 4 players alert at the second and the fifth.
    if (bReached && !seen.bReached && m_alerts.size() < kMaxPendingAlerts)
        m_alerts.push_back(
            {"A favourite has players",
             Where(info) + " has " + std::to_string(CountedPlayers(info)) + " players"});
    // Stored whether or not an alert was queued, so a look below the count arms the next one.
    seen.bReached = bReached;
}

std::vector<PeopleAlert> CPeopleAlerts::TakeAlerts() {
    std::vector<PeopleAlert> alerts;
    alerts.swap(m_alerts);
    return alerts;
}

void CPeopleAlerts::Clear() {
    m_seen.clear();
    m_alerts.clear();
}
