/*
 * Match facts come from two places in a server's record. Mode and status are rules, found by key
 * and turned to plain characters on each call, while team totals are summed from a player list.
 * The progress test works on the plain status in lower case, so coloured or capital letters do not
 * hide a match.
 */
#include "servers/MatchState.h"

#include "servers/QuakeText.h"
#include "servers/ServerRules.h"

#include <algorithm>
#include <cctype>

namespace {
std::string PlainRule(const CServerInfo& info, const char* key) {
    const std::string* value = RuleValue(info, key);
    return value ? PlainQuakeText(*value) : std::string();
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

std::string MatchModeOf(const CServerInfo& info) {
    return PlainRule(info, "mode");
}

std::string MatchStatusOf(const CServerInfo& info) {
    return PlainRule(info, "status");
}

bool MatchInProgress(const CServerInfo& info) {
    const std::string status = Lower(MatchStatusOf(info));
    if (status.rfind("overtime", 0) == 0 || status.rfind("sudden death", 0) == 0)
        return true;
    // A clock must begin with its number: "12 min left" goes on to the tail test, while "Standby"
    // and "Countdown" stop here.
    if (status.empty() || !std::isdigit(static_cast<unsigned char>(status[0])))
        return false;
    const std::size_t end = status.size();
    auto endsWith = [&](const char* tail) {
        const std::string t(tail);
        return end >= t.size() && status.compare(end - t.size(), t.size(), t) == 0;
    };
    return endsWith(" min left") || endsWith(" sec left");
}

std::vector<TeamTotal> TeamTotals(const std::vector<ServerPlayer>& players) {
    std::vector<TeamTotal> teams;
    for (const ServerPlayer& p : players) {
        if (p.bSpectator || p.team.empty())
            continue;
        // Teams are told apart byte by byte, so the same letters in another colour or case make
        // another team.
        auto it = std::find_if(teams.begin(), teams.end(),
                               [&](const TeamTotal& t) { return t.team == p.team; });
        // A new team starts at zero, so the two additions below serve its first player and later
        // ones alike.
        if (it == teams.end())
            it = teams.insert(teams.end(), TeamTotal{p.team, 0, 0});
        it->nFrags += p.nFrags;
        ++it->nPlayers;
    }
    std::stable_sort(teams.begin(), teams.end(), [](const TeamTotal& a, const TeamTotal& b) {
        return a.nFrags != b.nFrags ? a.nFrags > b.nFrags : a.team < b.team;
    });
    return teams;
}
