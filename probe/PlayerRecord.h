// The players of a reply into a server's record and back: the record keeps
// the first kMaxKeptPlayers of them, each name at most kNameBytes long.
#pragma once

#include "probe/ServerDetails.h"

#include <vector>

// Replaces the record's players with the first ones of the list.
void KeepPlayers(const std::vector<PlayerDetails>& players, CServerInfo& info);

// The record's players as a reply lists them, cut to the reply's fields.
std::vector<PlayerDetails> PlayersOfRecord(const CServerInfo& info);
