// Turning a host name or dotted address into one IPv4 address, for the
// stream sockets of the list sources and the query.
#pragma once

#include <cstdint>

// The host's first IPv4 address (network byte order) into *pIp. Names under
// ".invalid" (RFC 6761) fail at once without a lookup, and the test
// runner's network guard may refuse a name. The lookup cannot be cancelled.
// False with errno set (EHOSTUNREACH, EACCES) when there is no address.
bool LookupHost(const char* pszHost, std::uint32_t* pIp);
