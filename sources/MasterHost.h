// A master server as the user names it: a host name, dotted address or
// bracketed IPv6 address ("[2001:db8::1]"), with an optional ":port".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr std::uint16_t kDefaultMasterPort = 27950;
// The longest host name a master may have, as a resolver takes it.
constexpr std::size_t kMaxMasterHost = 255;

// Splits "host" or "host:port" into the host (at most kMaxMasterHost bytes)
// and the port, defaultPort (dpmaster's 27950 unless told) without one.
// False when a port is given that is not 1 to 65535 in plain digits, or when
// no host is left, it is too long or it holds a blank; host and port are left
// alone then. Blanks around the whole text are dropped.
bool SplitMasterHost(const char* pszText, std::string& host, std::uint16_t& port,
                     std::uint16_t defaultPort = kDefaultMasterPort);
// The same into a buffer of size bytes, for a host of at most size-1 bytes.
bool SplitMasterHost(const char* pszText, char* pszHost, std::size_t size, std::uint16_t& port,
                     std::uint16_t defaultPort = kDefaultMasterPort);

// The port part only: true when there is no colon, or a port of 1 to 65535
// after it (and a host before it).
bool MasterPortValid(const char* pszText);
