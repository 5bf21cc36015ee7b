// A server's identity: an IPv4 or IPv6 address and a UDP port.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

constexpr std::uint16_t kDefaultQuakePort = 26000;

enum class AddressFamily : std::uint8_t { IPv4, IPv6 };

class ServerAddress {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    ServerAddress() = default;
    // ip in network byte order.
    static ServerAddress FromIpv4(std::uint32_t ip, std::uint16_t port = kDefaultQuakePort);
    static ServerAddress FromIpv6(const Bytes& bytes, std::uint16_t port = kDefaultQuakePort);

    AddressFamily Family() const { return m_family; }
    bool IsIpv4() const { return m_family == AddressFamily::IPv4; }
    // Network order; an IPv4 address fills the first four and leaves the
    // rest zero, so equal servers have equal bytes.
    const Bytes& AddressBytes() const { return m_bytes; }
    // The IPv4 address in network byte order; false for an IPv6 server,
    // whose ip is then left alone.
    bool Ipv4(std::uint32_t& ip) const;

    std::uint16_t port = kDefaultQuakePort;

    friend bool operator==(const ServerAddress&, const ServerAddress&) = default;

private:
    AddressFamily m_family = AddressFamily::IPv4;
    Bytes m_bytes{};
};

template <> struct std::hash<ServerAddress> {
    std::size_t operator()(const ServerAddress& address) const noexcept;
};

// Strict dotted quad: four decimal parts of 0 to 255, no sign, no blank, no
// leading zero ("0177.0.0.1" is refused, so what is shown is what is probed).
// False for anything else; out is left alone then.
bool ParseDottedQuad(const char* text, std::size_t length, std::uint32_t& ip);

// The longest server text, "[" 39 hex digits and colons "]:65535", and its
// terminator.
constexpr std::size_t kServerTextSize = 48;

// A port in plain digits: 1 to 5 of them, 1 to 65535; out is left alone
// otherwise.
bool ParsePort(const char* text, std::size_t length, std::uint16_t& port);

// "a.b.c.d", "a.b.c.d:port", "[v6]" or "[v6]:port" (port 1 to 65535 in plain
// digits), the port 26000 without one. The IPv6 part takes the usual forms,
// with "::" and a dotted quad at its end; an IPv4-mapped one
// ("[::ffff:a.b.c.d]") is that IPv4 server, so a server has one identity. The
// list file's reading lets the parts of an IPv4 address carry leading zeros,
// read as decimal ("010.1.2.3" is 10.1.2.3), never as octal. False for
// anything else; address is left alone then.
bool ParseServerText(const char* text, std::size_t length, ServerAddress& address,
                     bool bLeadingZeros = false);

// The server's text: "a.b.c.d" or "[v6]" (RFC 5952 form), then ":port" when
// the port is not 26000. What the list shows, the list file keeps and the
// script connects to.
void FormatServerText(const ServerAddress& address, char* buffer, std::size_t size);
std::string ServerText(const ServerAddress& address);

// The server's text with its port always ("a.b.c.d:26000"): what a copy
// gives, since a QuakeWorld client's own default port is another.
std::string EndpointText(const ServerAddress& address);

// The address alone, without brackets or port: "a.b.c.d" or the v6 text.
std::string HostText(const ServerAddress& address);

// Whether a server can have this address: false for port 0; for IPv4 "this
// network" (0.0.0.0/8), multicast (224.0.0.0/4) and the reserved
// 240.0.0.0/4 with the limited broadcast 255.255.255.255; for IPv6 the
// unspecified address and multicast (ff00::/8). Every source of addresses
// drops these; none of them can ever answer a probe.
bool ServerAddressPossible(const ServerAddress& address);
