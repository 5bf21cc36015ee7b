// What the program knows about one server.
#pragma once

#include "platform/os/Clock.h"
#include "servers/ServerAddress.h"
#include "servers/ServerId.h"
#include "servers/ServerKind.h"
#include "servers/ServerPlayer.h"
#include "servers/ServerRoute.h"

#include <cstdint>
#include <string>
#include <vector>

// Which queries a server answers, as its last answer showed.
enum class ProtocolFamily : std::uint8_t {
    Unknown,        // never answered yet: every family's query is worth a try
    NetQuake,       // the 12-byte control request
    DarkPlacesText, // the text queries getinfo and getstatus
    QuakeWorld,
};

// The ping of a record that no echo, UDP ping or query has measured yet.
constexpr int kUnmeasuredPing = 9999;

class CServerInfo {
public:
    virtual ~CServerInfo() = default;

    ServerId m_id = kNoServer; // the store's; kNoServer for a record outside it
    ServerAddress m_addr;      // the key, and what the probes send to
    std::string m_strHostName; // in full, from the last query reply
    std::string m_strMapName;
    std::string m_strModName;      // the game directory the server told, or ""
    int m_nPing = kUnmeasuredPing; // average round trip; kUnmeasuredPing: none yet
    int m_nTimeouts = 0;           // echo requests of the last series unanswered
    int m_nPlayers = 0;
    int m_nMaxPlayers = 0;
    int m_nSpectators = 0;    // clients that watch (a relay's viewers among them)
    int m_nMaxSpectators = 0; // 0 where the server tells none
    ServerKind m_kind = ServerKind::Game;
    // "id@host:port" of the server's QTV stream, or "": the hub's word until
    // the server's own status tells it.
    std::string m_strQtvStream;
    int m_bNoResponse = 0; // set once a probe got no answer, never cleared
    int m_nProtocol = 0;   // the protocol number the server told, 0 when unknown
    ProtocolFamily m_family = ProtocolFamily::Unknown;
    // Two capital letters: the server's own word, else the location
    // database's; "" when neither tells.
    char m_szCountry[3] = "";
    ServerRoute m_route; // through qwfwd proxies, where one beats m_nPing
    std::vector<ServerPlayer> m_players;
    std::vector<ServerRule> m_rules;
    bool m_bFavourite = false;
    bool m_bLastJoined = false;
    bool m_bFriend = false; // a friend among m_players when last looked
};

using ServerRecord = CServerInfo;
