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
