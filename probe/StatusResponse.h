// The status exchange of servers that answer getinfo: "getstatus" with a
// challenge, answered by the server's rules and one line per player.
#pragma once

#include "probe/ServerDetails.h"

#include <cstddef>
#include <vector>

// "\xFF\xFF\xFF\xFFgetstatus <challenge>" into out; returns its size, 0 when
// it does not fit. The challenge is cut to 31 bytes.
std::size_t BuildStatusRequest(const char* challenge, unsigned char* out, std::size_t size);

struct StatusReply {
    std::vector<RuleDetails> rules;     // in the order sent, at most kMaxRules
    std::vector<PlayerDetails> players; // at most kMaxStatusPlayers
};

// Reads the n received bytes: "\xFF\xFF\xFF\xFFstatusResponse\n", then
// "\key\value" pairs up to a line end or the datagram's end, then one line
// per player: `frags ping "name"`, `frags ping top_bottom "name"` or
// `frags ping "team" "name"`. A pair with an empty key and a player line of
// another shape are passed over. When the rules carry a "challenge", it
// must equal the one sent (null: none checked), or the reply is refused.
// Nothing beyond the n bytes is read; texts are cut to fit.
bool ParseStatusResponse(const unsigned char* data, int n, const char* challenge,
                         StatusReply* reply);
