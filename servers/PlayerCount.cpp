/*
 * Counts bots from two sources, the marks on players and the server's own rule, and takes them off
 * the player count on request.
 */
#include "servers/PlayerCount.h"

#include "servers/NumberReader.h"
#include "servers/PlayerNames.h"
#include "servers/ServerInfo.h"

#include <algorithm>

namespace {

int RuleBots(const CServerInfo& info) {
    for (const ServerRule& rule : info.m_rules) {
        if (rule.key != "bots")
            continue;
        int n = 0;
        // The first "bots" rule decides, even when its value is no number and gives 0.
        return ParseDecimal(rule.value, 0, 255, n) ? n : 0;
    }
    return 0;
}
} // namespace

int BotCount(const CServerInfo& info) {
    int marked = 0;
    const std::size_t n = std::min(info.m_players.size(), kMaxKeptPlayers);
    for (std::size_t i = 0; i < n; ++i)
        marked += info.m_players[i].bBot ? 1 : 0;
    const int bots = std::max(marked, RuleBots(info));
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. With 2
    // marked, a rule of 5 and 4 players the answer is 4.
    return std::clamp(bots, 0, std::max(info.m_nPlayers, 0));
}

int CountedPlayers(const CServerInfo& info, bool bCountBots) {
    return bCountBots ? info.m_nPlayers : info.m_nPlayers - BotCount(info);
}
