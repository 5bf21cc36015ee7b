// The players of the probed servers for varn-query's --players and --find.
#pragma once

#include <string>
#include <vector>

class CPacedClock;

class CServerInfo;

// Asks every answering server that counts players but whose record holds
// none for them, all at once, each at its own pace, and keeps what came: at
// most 64 players, 32 bytes of a name.
void FetchPlayers(const std::vector<CServerInfo*>& servers, int nWaitMs, CPacedClock& clock);

// Whether a kept player's name holds the text, on its plain form without
// regard to case; a '*' in it stands for any run of characters.
bool HasPlayerMatching(const CServerInfo& info, const std::string& text);
