// What varn-query prints for a probed server.
#pragma once

#include <cstddef>
#include <string>

class CServerInfo;

// The window's columns; with bPlayers, then " players:" and each kept
// player's name and frags ("Ana 12"), separated by commas.
std::string QueryTextLine(const CServerInfo& info, bool bPlayers = false);
// One JSON object on one line; with a source, it names where the server
// was found ("source":"master HOST", "list" or "argument"); with bPlayers,
// "playerList" holds an object for each kept player.
std::string QueryJsonLine(const CServerInfo& info, const char* pszSource = nullptr,
                          bool bPlayers = false);
