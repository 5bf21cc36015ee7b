// The network guard of the test runner: with VARN_TEST_NETWORK_GUARD=1 in
// the environment (CTest sets it for every test) the socket layer looks up
// no name but "localhost" and reaches no address outside 127.0.0.0/8, plus
// the networks listed in VARN_TEST_ALLOWED_NETS ("10.77.0.0/16,fd77::/64")
// for tests that make namespaces of their own; of IPv6 only ::1 and the
// listed networks. A refusal is said on stderr
// and the call that asked fails with EACCES. Without the variable everything
// is allowed.
#pragma once

#include "platform/os/NetIp.h"

#include <cstdint>

// Whether the name may be handed to the resolver. Dotted addresses are not
// looked up and always pass here; their address is checked on use.
bool NetGuardAllowsLookup(const char* pszHost);

// Whether traffic may go to ip (network byte order); pszWhat names the
// call for the message ("connect", "sendto", "echo").
bool NetGuardAllowsAddress(std::uint32_t ip, const char* pszWhat);

// The same for an address of either family.
bool NetGuardAllowsIp(const NetIp& ip, const char* pszWhat);
