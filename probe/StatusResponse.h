// The status exchange of servers that answer getinfo: "getstatus" with a
// challenge, answered by the server's rules and one line per player.
#pragma once

#include "probe/InfoResponse.h"
#include "probe/ServerDetails.h"

#include <cstddef>
#include <vector>

// The longest challenge a status request carries.
constexpr std::size_t kStatusChallengeMaxLength = 31;
// The longest statusResponse taken.
constexpr std::size_t kStatusResponseMaxSize = 8192;
// The longest request BuildStatusRequest makes.
constexpr std::size_t kStatusRequestMaxSize = 14 + kStatusChallengeMaxLength;

// "\xFF\xFF\xFF\xFFgetstatus <challenge>" into out; returns its size, 0 when
// it does not fit or the challenge is not 1 to 31 letters and digits (what
// every server hands back untouched). Nothing is written then.
std::size_t BuildStatusRequest(const char* challenge, unsigned char* out, std::size_t size);

// Whether the n bytes start as a statusResponse does, whatever follows.
bool LooksLikeStatusResponse(const unsigned char* data, int n);

struct StatusReply {
    // What the rules tell of the server, by the names the text-query servers
    // use (sv_hostname or hostname; gamedir, fs_game or modname); the count
    // of players is the count of their lines, never a rule.
    InfoReply info;
    std::vector<RuleDetails> rules;     // in the order sent, at most kMaxRules
    std::vector<PlayerDetails> players; // at most kMaxStatusPlayers
};

// Reads the n received bytes (at most kStatusResponseMaxSize):
// "\xFF\xFF\xFF\xFFstatusResponse\n", then the "\key\value" pairs of the
// key/value reader up to a line end, then one line per player: `frags ping
// "name"`, `frags ping top_bottom "name"` or `frags ping "team" "name"`. A
// NUL ends the text, as it would for the server's own strings. The pairs
// must carry the challenge sent, wherever it stands (the rules kept stop at
// kMaxRules; the challenge may stand past them), and the maximum and the
// protocol must be decimal numbers; otherwise the reply is refused and
// *reply stays unchanged. A player line of another shape, or with anything
// after its name, is passed over. Where the rules count bots ("bots", as
// DarkPlaces tells them), a player of ping 0 is one. Nothing beyond the n
// bytes is read; texts are cut to their fields.
bool ParseStatusResponse(const unsigned char* data, int n, const char* challenge,
                         StatusReply* reply);

// The header of the details from the reply: what the rules told, and the
// count of the players listed. What they left out stays as the record has
// it.
void ApplyStatusReply(const StatusReply& reply, CServerInfo& info);

// The reply into the record as a probe's whole answer: a name it left out
// reads as empty, a count as 0; the players and rules are the reply's (the
// record keeps what PlayerRecord keeps of them). The count of players is
// that of the lines, or the "clients" rule where a server cut its list short.
void ApplyStatusToRecord(const StatusReply& reply, CServerInfo& info);
