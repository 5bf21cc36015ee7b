// Turning a host name or dotted address into one IPv4 address for a caller
// that may wait (the blocking socket); runs poll a CHostLookup instead.
#pragma once

#include <cstdint>

// The host's first IPv4 address (network byte order) into *pIp. Names under
// ".invalid" (RFC 6761) fail at once without a lookup, and the test
// runner's network guard may refuse a name. The lookup waits in short
// slices, serving the window, and is abandoned when the run is to stop.
// False with errno set (EHOSTUNREACH, EACCES, ECANCELED) when there is no
// address.
bool LookupHost(const char* pszHost, std::uint32_t* pIp);
