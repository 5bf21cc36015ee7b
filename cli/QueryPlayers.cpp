/*
 * Runs a single details round against the servers whose players are still unknown, then searches
 * the kept names. FetchPlayers has to come first where names are missing, since HasPlayerMatching
 * sends nothing and reads only the record.
 */
#include "cli/QueryPlayers.h"

#include "app/RunDriver.h"
#include "probe/DetailsRun.h"
#include "probe/PlayerRecord.h"
#include "servers/FriendList.h"
#include "servers/PlayerNames.h"
#include "servers/ServerInfo.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

namespace {
// A round never takes this long: 255 players at twenty requests a second,
// every one answered; silence ends sooner.
constexpr auto kRoundLimit = std::chrono::seconds(60);

} // namespace

void FetchPlayers(const std::vector<CServerInfo*>& servers, int nWaitMs, CPacedClock& clock) {
    DetailsOptions options;
    options.nRequestWaitMs = nWaitMs;
    options.nRounds = 1;
    std::vector<std::pair<CServerInfo*, std::unique_ptr<CDetailsRun>>> runs;
    CRunDriver driver(clock);
    for (CServerInfo* info : servers) {
        if (info->m_bNoResponse || info->m_nPlayers <= 0 || !info->m_players.empty())
            continue;
        // The driver is given a reference to the run, so each run sits on the heap and stays put
        // when the vector grows.
        runs.emplace_back(info, std::make_unique<CDetailsRun>(*info, options, clock));
        driver.Add(*runs.back().second);
    }
    driver.RunToEnd({}, clock.Now() + kRoundLimit);
    // A server that never answered keeps its empty player list.
    for (auto& [info, run] : runs)
        if (run->Details().bEverAnswered)
            KeepPlayers(run->Details().players, *info);
}

bool HasPlayerMatching(const CServerInfo& info, const std::string& text) {
    // Both sides are folded, so case does not matter. With no kept player the answer is false,
    // whatever the text.
    const std::string pattern = "*" + FoldedName(text) + "*";
    const std::size_t n = std::min(info.m_players.size(), kMaxKeptPlayers);
    for (std::size_t i = 0; i < n; ++i) {
        if (WildcardMatch(pattern, FoldedName(info.m_players[i].name)))
            return true;
    }
    return false;
}
