// The server-information exchange of the DarkPlaces family (DarkPlaces,
// QuakeSpasm-Spiked, FTE): a text request carrying a challenge, and the
// infoResponse of key/value pairs read into a server record.
#pragma once

#include "servers/ServerInfo.h"

#include <cstddef>
#include <cstdint>

constexpr std::size_t kChallengeMinLength = 8;
constexpr std::size_t kChallengeMaxLength = 12;
constexpr std::size_t kChallengeSize = kChallengeMaxLength + 1;
// Random bytes MakeChallenge draws from: one for the length, one a character.
constexpr std::size_t kChallengeRandomBytes = 1 + kChallengeMaxLength;

// "\xFF\xFF\xFF\xFFgetinfo " and the challenge.
constexpr std::size_t kInfoRequestPrefixSize = 12;
constexpr std::size_t kInfoRequestMaxSize = kInfoRequestPrefixSize + kChallengeMaxLength;

// The longest infoResponse taken. Servers fit theirs into one unfragmented
// datagram; anything longer is refused.
constexpr std::size_t kInfoResponseMaxSize = 1400;

// A challenge of 8 to 12 letters and digits from the random bytes: no
// blank, backslash, quote or semicolon, so that every server's parser hands
// it back untouched. Fewer than kChallengeRandomBytes bytes count as zeros.
void MakeChallenge(const std::uint8_t* random, std::size_t n, char (&challenge)[kChallengeSize]);

// Writes the request for the challenge into out (room for size bytes);
// returns its length, 0 when the challenge is no valid one or out too small.
std::size_t BuildInfoRequest(const char* challenge, unsigned char* out, std::size_t size);

// Whether the n bytes start as an infoResponse does (the four 0xFF bytes and
// "infoResponse\n"), whatever follows.
bool LooksLikeInfoResponse(const unsigned char* data, int n);

// Reads the n received bytes as an infoResponse: the header, then
// "\key\value" pairs up to the end (one NUL may close them). It must carry
// the challenge sent, each key at most once, no other NUL, counts and
// protocol as decimal numbers, and be at most kInfoResponseMaxSize bytes;
// otherwise it is no reply and the record stays unchanged. Nothing beyond
// the n bytes is read. Host, map and mod names are cut to their fields;
// players and maximum are clamped to 0..255, the protocol to 0..65535; a
// key that is missing reads as empty or 0.
bool ParseInfoResponse(const unsigned char* data, int n, const char* challenge, CServerInfo* info);
