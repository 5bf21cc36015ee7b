// An IPv6 server address in one line of a list service's free text: a
// bracketed one ("[2001:db8::1]", "[2001:db8::1]:26001"), else a bare one
// only where it cannot be mistaken for anything else (a word of its own of
// hex digits and colons holding "::" or all eight groups; its port is then
// the game's, for a colon there would be part of the address).
#pragma once

#include "servers/ServerAddress.h"

// bCut: the line was cut at its end where the text goes on with characters
// of an address, so a candidate that runs to the end is not seen whole;
// bGoesOn: it goes on from such a cut, so its first word is the tail of one. False when the line
// holds no such address.
bool FindIpv6InLine(const char* line, bool bCut, bool bGoesOn, ServerAddress& out);
