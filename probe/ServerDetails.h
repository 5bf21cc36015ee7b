// What the details of one server hold: the server's own record, its players
// and its rules, and when it last answered.
#pragma once

#include "platform/os/Clock.h"
#include "servers/ServerInfo.h"

#include <chrono>
#include <cstddef>
#include <vector>

// A NetQuake server walks at most this many rules; a status reply is cut there too.
constexpr int kMaxRules = 100;
// A status reply lists at most this many players.
constexpr int kMaxStatusPlayers = 255;

struct PlayerDetails {
    char szName[32] = {}; // raw bytes, cut to fit
    char szTeam[16] = {}; // from a status reply's team form, or ""
    int nFrags = 0;
    int nConnectSeconds = -1; // NetQuake's connect time, -1 when not told
    int nPing = -1;           // a status reply's ping, -1 when not told
    int nShirt = -1;          // colour rows 0 to 15, -1 when not told
    int nPants = -1;
    bool bSpectator = false; // QuakeWorld's spectators, listed apart
    bool bBot = false;
};

struct RuleDetails {
    char szName[32] = {};
    char szValue[64] = {};
};

struct ServerDetails {
    CServerInfo server; // a copy: the window's list may drop its record meanwhile
    std::vector<PlayerDetails> players;
    std::vector<RuleDetails> rules;
    bool bEverAnswered = false;
    // The last round brought no answer at all; what is shown is older.
    bool bSilent = false;
    // The wall time of the last answer, or of the first request while none came.
    WallTime lastAnswer;
};

// "No answer since 12:03:05" (local time) for a silent server, "" otherwise.
void FormatSilenceNote(const ServerDetails& details, char* buffer, std::size_t size);
