// How many players a server counts, with or without its bots.
#pragma once

class CServerInfo;

// The bots among the players: those the kept players mark as bots, or the
// number the server's "bots" rule tells where that is more; never more
// than the players.
int BotCount(const CServerInfo& info);

// The players the list shows, sorts by and filters on: the server's count,
// less its bots unless they count (the CountBots setting, which the caller
// passes).
int CountedPlayers(const CServerInfo& info, bool bCountBots);
