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

// Raw server bytes as a quoted JSON string of at most limit bytes, each by
// Quake's one table (servers/QuakeText.h): never a control byte.
std::string JsonString(const char* text, std::size_t limit);
// The same bytes as plain text.
std::string PlainText(const char* text, std::size_t limit);
// A name's two forms as JSON fields: "key" its plain form (colour codes
// left out, a server's UTF-8 name kept) and "keyColoured" its colours in
// DarkPlaces' codes (servers/QuakeName.h), at most limit bytes read.
std::string JsonNameFields(const char* key, std::string_view raw, std::size_t limit, bool bUtf8);
