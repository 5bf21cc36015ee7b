// The Quake server-information exchange: the request, and the reply read
// into a server record.
#pragma once

#include "servers/ServerInfo.h"

#include <cstddef>

constexpr unsigned kQuakePort = 26000;

// Control header (a datagram of 12 bytes), server-information request,
// game name, protocol version.
constexpr unsigned char kServerInfoRequest[] = {0x80, 0x00, 0x00, 0x0C, 0x02, 'Q',
                                                'U',  'A',  'K',  'E',  0x00, 0x01};
constexpr std::size_t kServerInfoRequestSize = sizeof kServerInfoRequest;

// Reads the n received bytes: three texts from offset 5 (the server's own
// address, skipped; the host name; the map name), then the player count, the
// maximum and the version as the datagram's last three bytes. A datagram
// without that shape is refused and leaves the record unchanged; nothing
// beyond the n bytes is read. Names are cut to their fields.
bool ParseServerReply(const unsigned char* data, int n, CServerInfo* info);
