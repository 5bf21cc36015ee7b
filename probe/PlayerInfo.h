// NetQuake's player-information exchange: the request for one player number
// and its reply.
#pragma once

#include "probe/ServerDetails.h"

#include <cstddef>

constexpr std::size_t kPlayerInfoRequestSize = 6;

// The request for the player number (0 to 255) into out (at least
// kPlayerInfoRequestSize bytes); returns its size, 0 when it does not fit.
std::size_t BuildPlayerInfoRequest(int nPlayer, unsigned char* out, std::size_t size);

// Reads the n received bytes: header, code 0x84, the player number, the name
// (NUL-terminated), the colours (shirt in the high nibble and pants in the
// low nibble of the low byte of a little-endian word), frags and connect
// seconds (little-endian words), the client's address (NUL-terminated).
// A client whose address reads "botclient" is a bot (DarkPlaces' mark).
// Bytes after that are ignored. Anything shorter is refused, leaving both
// outputs alone; nothing beyond the n bytes is read. The name is cut to fit.
bool ParsePlayerInfoReply(const unsigned char* data, int n, int* pPlayerNumber,
                          PlayerDetails* player);
