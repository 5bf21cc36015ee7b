// The server-information exchange of the DarkPlaces family (DarkPlaces,
// QuakeSpasm-Spiked, FTE): a text request carrying a challenge, and the
// infoResponse of key/value pairs read into a value that the engine applies
// to a server record.
#pragma once

#include "servers/KeyValueReader.h"
#include "servers/ServerInfo.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// What an infoResponse tells; a key the server left out is not set.
struct InfoReply {
    std::optional<std::string> hostName;
    std::optional<std::string> mapName;
    std::optional<std::string> modName;
    std::optional<int> nPlayers;    // 0..255
    std::optional<int> nMaxPlayers; // 0..255
    std::optional<int> nProtocol;   // 0..65535
};

// Which keys give each part of the info; the first one present counts.
struct InfoKeys {
    std::vector<std::string_view> host, map, mod, players, maxPlayers, protocol;
};

// What the read pairs tell by the keys; false, with reply unchanged, when a
// count or the protocol is no decimal number.
bool TakeInfoPairs(const CKeyValueReader& pairs, const InfoKeys& keys, InfoReply& reply);

// Reads the n received bytes as an infoResponse: the header, then the
// "\key\value" pairs of the key/value reader up to the end (one NUL may close
// them). It must carry the challenge sent, wherever it stands, counts and
// protocol as decimal numbers, and be at most kInfoResponseMaxSize bytes;
// otherwise it is no reply and *reply stays unchanged. Nothing beyond the n
// bytes is read. Players and maximum are clamped to 0..255, the protocol to
// 0..65535.
bool ParseInfoResponse(const unsigned char* data, int n, const char* challenge, InfoReply* reply);

// The reply into the record. An infoResponse is the server's whole answer,
// so a key it left out reads as empty or 0.
void ApplyInfoReply(const InfoReply& reply, CServerInfo& info);
