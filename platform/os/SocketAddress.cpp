/*
 * Converts between NetIp with a port and the kernel's address structures. Ports are in host order
 * on the caller's side and swapped here, while address bytes are copied unchanged.
 */
#include "platform/os/SocketAddress.h"

#include <cstring>

// The length returned is that of the family's own structure, not of the larger storage.
socklen_t FillSocketAddress(const NetIp& ip, std::uint16_t port, sockaddr_storage& to) {
    std::memset(&to, 0, sizeof to);
    if (ip.bIpv6) {
        sockaddr_in6 v6{};
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(port);
        std::memcpy(v6.sin6_addr.s6_addr, ip.bytes.data(), sizeof v6.sin6_addr.s6_addr);
        std::memcpy(&to, &v6, sizeof v6);
        return sizeof v6;
    }
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    v4.sin_port = htons(port);
    // No byte swap here, so Ipv4() has to supply network byte order.
    v4.sin_addr.s_addr = ip.Ipv4();
    std::memcpy(&to, &v4, sizeof v4);
    return sizeof v4;
}

// For another family, ip and port keep their old values.
bool ReadSocketAddress(const sockaddr_storage& from, NetIp& ip, std::uint16_t& port) {
    if (from.ss_family == AF_INET6) {
        sockaddr_in6 v6{};
        std::memcpy(&v6, &from, sizeof v6);
        NetIp::Bytes bytes{};
        std::memcpy(bytes.data(), v6.sin6_addr.s6_addr, bytes.size());
        ip = NetIp::V6(bytes);
        port = ntohs(v6.sin6_port);
        return true;
    }
    if (from.ss_family == AF_INET) {
        sockaddr_in v4{};
        std::memcpy(&v4, &from, sizeof v4);
        ip = NetIp::V4(v4.sin_addr.s_addr);
        port = ntohs(v4.sin_port);
        return true;
    }
    return false;
}
