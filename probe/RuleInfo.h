// NetQuake's rule-information exchange: a request naming the rule before the
// one wanted, and its reply.
#pragma once

#include "probe/ServerDetails.h"

#include <cstddef>

// The longest request: header, code, a previous name of 31 bytes and its NUL.
constexpr std::size_t kRuleInfoRequestMaxSize = 5 + sizeof(RuleDetails::szName);

// The request for the rule after previous ("" for the first) into out;
// returns its size, 0 when it does not fit. A previous name is cut to the
// width of a rule name.
std::size_t BuildRuleInfoRequest(const char* previous, unsigned char* out, std::size_t size);

enum class RuleReply {
    Refused, // not a rule reply, or cut short: the outputs stay alone
    End,     // the list has ended: a reply with no name or an empty one
    Rule,    // *rule holds the next rule
};

// Reads the n received bytes: header, code 0x85, the name and the value,
// both NUL-terminated. A reply that ends after its code, or whose name is
// empty, ends the list. Nothing beyond the n bytes is read; bytes after the
// value are ignored; both texts are cut to fit.
RuleReply ParseRuleInfoReply(const unsigned char* data, int n, RuleDetails* rule);
