// A server's identity: an IPv4 address and a UDP port.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::uint16_t kDefaultQuakePort = 26000;

struct ServerAddress {
    std::uint32_t ip = 0; // network byte order
    std::uint16_t port = kDefaultQuakePort;

    friend bool operator==(const ServerAddress&, const ServerAddress&) = default;
};

// Strict dotted quad: four decimal parts of 0 to 255, no sign, no blank, no
// leading zero ("0177.0.0.1" is refused, so what is shown is what is probed).
// False for anything else; out is left alone then.
bool ParseDottedQuad(const char* text, std::size_t length, std::uint32_t& ip);

// The list file's reading: parts may carry leading zeros and are read as
// decimal ("010.1.2.3" is 10.1.2.3), never as octal.
bool ParseDottedQuadLeadingZeros(const char* text, std::size_t length, std::uint32_t& ip);

// The plain form of the address, "a.b.c.d", into at least 16 bytes.
void FormatDottedQuad(std::uint32_t ip, char* buffer, std::size_t size);

// The longest server text, "255.255.255.255:65535", and its terminator.
constexpr std::size_t kServerTextSize = 22;

// A port in plain digits: 1 to 5 of them, 1 to 65535; out is left alone
// otherwise.
bool ParsePort(const char* text, std::size_t length, std::uint16_t& port);

// "a.b.c.d" or "a.b.c.d:port" (port 1 to 65535 in plain digits), the
// address part read strictly, or with leading zeros as the list file
// allows. The port is 26000 without one.
bool ParseServerText(const char* text, std::size_t length, ServerAddress& address,
                     bool bLeadingZeros = false);

// "a.b.c.d", with ":port" when the port is not 26000.
void FormatServerText(const ServerAddress& address, char* buffer, std::size_t size);

// Whether a server can have this address: false for port 0, for "this
// network" (0.0.0.0/8), for multicast (224.0.0.0/4) and for the reserved
// 240.0.0.0/4 with the limited broadcast 255.255.255.255. Every source of
// addresses drops these; none of them can ever answer a probe.
bool ServerAddressPossible(const ServerAddress& address);

// A key for maps: address and port together.
inline std::uint64_t ServerKey(const ServerAddress& a) {
    return static_cast<std::uint64_t>(a.ip) << 16 | a.port;
}
