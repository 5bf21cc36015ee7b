// What the program knows about one server.
#pragma once

#include "servers/ServerAddress.h"

class CServerInfo {
public:
    virtual ~CServerInfo() = default;

    // "a.b.c.d", or "a.b.c.d:port" when the port is not 26000: what the
    // list shows, the list file keeps and the script connects to.
    char m_szAddress[kServerTextSize] = {};
    ServerAddress m_addr;       // the key, and what the probes send to
    char m_szHostName[20] = {}; // from the last query reply
    char m_szMapName[20] = {};  // from the last query reply
    int m_nPing = 9999;         // average round trip; 9999: no echo reply
    int m_nTimeouts = 0;        // echo requests of the last series unanswered
    int m_nPlayers = 0;
    int m_nMaxPlayers = 0;
    int m_bNoResponse = 0;     // set once a probe got no answer, never cleared
    char m_szModName[32] = {}; // the game directory the server told, or ""
    int m_nProtocol = 0;       // the protocol the server told, 0 when unknown
    // The last answer was an infoResponse: the server speaks the text
    // queries (getinfo, getstatus) of the DarkPlaces family.
    bool m_bSpeaksInfo = false;
    // The last answer was the reply to the 12-byte request. With neither
    // mark the server's query family is not known yet.
    bool m_bSpeaksRequest = false;
};
