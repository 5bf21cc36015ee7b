// A peer's IP address of either family as the sockets hand it over: the
// bytes in network order, an IPv4 address in the first four.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

struct NetIp {
    using Bytes = std::array<std::uint8_t, 16>;

    bool bIpv6 = false;
    Bytes bytes{};

    static NetIp V4(std::uint32_t ip) { // network byte order
        NetIp out;
        std::memcpy(out.bytes.data(), &ip, sizeof ip);
        return out;
    }
    static NetIp V6(const Bytes& bytes) {
        NetIp out;
        out.bIpv6 = true;
        out.bytes = bytes;
        return out;
    }
    // The IPv4 address in network byte order; 0 for an IPv6 one.
    std::uint32_t Ipv4() const {
        std::uint32_t ip = 0;
        if (!bIpv6)
            std::memcpy(&ip, bytes.data(), sizeof ip);
        return ip;
    }

    friend bool operator==(const NetIp&, const NetIp&) = default;
};
