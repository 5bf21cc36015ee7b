// A match as a KTX server tells it: the mode ("1on1", "4on4", "ctf", ...),
// the status ("Standby", "Countdown", "12 min left", ...) and the teams
// with their frags.
#pragma once

#include "servers/ServerInfo.h"

#include <string>
#include <vector>

// The plain text of the "mode" rule, "" when the server tells none.
std::string MatchModeOf(const CServerInfo& info);
// The plain text of the "status" rule, "" when the server tells none.
std::string MatchStatusOf(const CServerInfo& info);
// Whether the match is being played: a clock that runs down ("N min left",
// "N sec left"), overtime or sudden death; not standby, countdown or over.
bool MatchInProgress(const CServerInfo& info);

struct TeamTotal {
    std::string team; // as the server sent it
    int nFrags = 0;
    int nPlayers = 0;
};
// The teams of the players (spectators left out) with their frag totals,
// the highest first, a tie by name; empty when no player has a team.
std::vector<TeamTotal> TeamTotals(const std::vector<ServerPlayer>& players);
