// The Quake server-information exchange: the request, and the reply read
// into a value that the engine applies to a record.
#pragma once

#include "servers/ServerInfo.h"

#include <cstddef>
#include <string>

constexpr unsigned kQuakePort = 26000;

// Control header (a datagram of 12 bytes), server-information request,
// game name, protocol version.
constexpr unsigned char kServerInfoRequest[] = {0x80, 0x00, 0x00, 0x0C, 0x02, 'Q',
                                                'U',  'A',  'K',  'E',  0x00, 0x01};
constexpr std::size_t kServerInfoRequestSize = sizeof kServerInfoRequest;

// What a NetQuake server-information reply tells.
struct NetQuakeReply {
    std::string hostName;
    std::string mapName;
    int nPlayers = 0;    // unsigned bytes: 0..255
    int nMaxPlayers = 0; // 0..255
};

// Reads the n received bytes: three texts from offset 5 (the server's own
// address, skipped; the host name; the map name), then the player count, the
// maximum and the version as the datagram's last three bytes. A datagram
// without that shape is refused and leaves *reply unchanged; nothing beyond
// the n bytes is read.
bool ParseServerReply(const unsigned char* data, int n, NetQuakeReply* reply);

// The reply into the record.
void ApplyServerReply(const NetQuakeReply& reply, CServerInfo& info);
