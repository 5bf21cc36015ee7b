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

// Raw server bytes as a quoted JSON string of at most limit bytes: Quake's
// coloured characters as their 7-bit counterparts, control bytes as blanks.
std::string JsonString(const char* text, std::size_t limit);
// The same bytes as plain text.
std::string PlainText(const char* text, std::size_t limit);
